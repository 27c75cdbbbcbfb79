#!/usr/bin/env bash
# Installs what is missing, builds every build and runs every test: the native tests
# (AddressSanitizer and UndefinedBehaviorSanitizer), the Windows test binary under
# Wine and the end-to-end cases under Wine and Xvfb. The benchmarks are built and
# given one short smoke run. The last line counts every test of every suite:
#   N passed, N failed
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

"$root/scripts/setup.sh" "$build" || exit 1

passed=0
failed=0
broken=0

# Adds GoogleTest's own counts from a log; a binary that died without them counts once.
count_gtest() { # log, exit code
  local p f
  p=$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$1" | tail -n 1)
  f=$(sed -nE 's/^\[  FAILED  \] ([0-9]+) tests?, listed below.*/\1/p' "$1" | tail -n 1)
  passed=$((passed + ${p:-0}))
  failed=$((failed + ${f:-0}))
  if [ "$2" -ne 0 ] && [ -z "$f" ]; then
    failed=$((failed + 1)); echo "   the binary ended with code $2 before its summary:"; tail -n 30 "$1"
  fi
  grep -E '^\[  FAILED  \] [A-Za-z]' "$1" | sed 's/^/   /'
}

echo "== Building (native with sanitizers, Windows, benchmarks, fuzz targets)"
build_native & native_job=$!
build_windows & windows_job=$!
build_bench & bench_job=$!
build_fuzz & fuzz_job=$!
for job in $native_job $windows_job $bench_job $fuzz_job; do wait "$job" || broken=1; done
if [ "$broken" -ne 0 ]; then echo "0 passed, 1 failed"; exit 1; fi

echo "== Native tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  "$build/native/tests/pentilay_tests" --gtest_color=no >"$build/native-tests.log" 2>&1
count_gtest "$build/native-tests.log" $?
echo "   native: $passed passed, $failed failed"

echo "== Tool tests (tools/*_test.py)"
tools_log=$build/tools-tests.log
(cd "$root/tools" && python3 -B -m unittest discover -p '*_test.py') >"$tools_log" 2>&1
tools_run=$(sed -nE 's/^Ran ([0-9]+) tests? in .*/\1/p' "$tools_log")
tools_failed=$(sed -nE 's/^FAILED \((.*)\)$/\1/p' "$tools_log" | grep -oE '(failures|errors)=[0-9]+' | cut -d= -f2 | awk '{ s += $1 } END { print s + 0 }')
if [ -z "$tools_run" ]; then tools_run=1; tools_failed=1; fi
passed=$((passed + tools_run - ${tools_failed:-0}))
failed=$((failed + ${tools_failed:-0}))
echo "   tools: $((tools_run - ${tools_failed:-0})) passed, ${tools_failed:-0} failed"
[ "${tools_failed:-0}" -eq 0 ] || grep -E '^(FAIL|ERROR):' "$tools_log" | sed 's/^/   /'

echo "== Fuzz targets (${PENTILAY_FUZZ_SECONDS:-20} s each)"
run_fuzzers "${PENTILAY_FUZZ_SECONDS:-20}"
crashed=$?
passed=$((passed + fuzz_targets - crashed))
failed=$((failed + crashed))

echo "== Benchmarks (smoke run)"
for b in "$build"/bench/bench/*_bench; do
  [ -x "$b" ] || continue
  if "$b" --benchmark_min_time=0.001 >"$b.log" 2>&1; then passed=$((passed + 1)); echo "   ok    $(basename "$b")"
  else failed=$((failed + 1)); echo "   FAIL  $(basename "$b")"; tail -n 20 "$b.log"; fi
done

e2e_log=$build/e2e.log
"$root/tests/e2e/run.sh" "$build/windows" 2>&1 | tee "$e2e_log"
ep=$(sed -nE 's/^e2e: ([0-9]+) passed, ([0-9]+) failed$/\1/p' "$e2e_log")
ef=$(sed -nE 's/^e2e: ([0-9]+) passed, ([0-9]+) failed$/\2/p' "$e2e_log")
if [ -z "$ep" ]; then ef=1; ep=0; echo "   the Wine run gave no summary"; fi
passed=$((passed + ep))
failed=$((failed + ef))

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
