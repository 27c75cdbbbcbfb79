#!/usr/bin/env bash
# Installs what is missing, builds every build and runs every test: the native tests
# (AddressSanitizer and UndefinedBehaviorSanitizer), the tool tests, the fuzz targets,
# the Windows test binary under Wine and the end-to-end cases under Wine and Xvfb. The
# benchmarks are built and given one short smoke run whose correctness checks count.
# The last line counts every test of every suite; the tests that did not run here are
# named just above it:
#   N passed, N failed, N skipped
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

"$root/scripts/setup.sh" "$build" || exit 1

broken=0
skipped_log=$build/skipped.log
: >"$skipped_log"

echo "== Building (native with sanitizers, Windows, benchmarks, fuzz targets)"
build_native & native_job=$!
build_windows & windows_job=$!
build_bench & bench_job=$!
build_fuzz & fuzz_job=$!
for job in $native_job $windows_job $bench_job $fuzz_job; do wait "$job" || broken=1; done
if [ "$broken" -ne 0 ]; then echo "0 passed, 1 failed, 0 skipped"; exit 1; fi

echo "== Native tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  "$build/native/tests/pentilay_tests" --gtest_color=no >"$build/native-tests.log" 2>&1
count_gtest "$build/native-tests.log" $? native
echo "   native: $passed passed, $failed failed, $skipped skipped"

echo "== Tool tests (tools/*_test.py)"
# Each test module must have run; a skip or an expected failure did not pass.
tools_log=$build/tools-tests.log
(cd "$root/tools" && python3 -B -m unittest discover -v -p '*_test.py') >"$tools_log" 2>&1
tools_rc=$?
tools_run=$(sed -nE 's/^Ran ([0-9]+) tests? in .*/\1/p' "$tools_log")
tools_outcome() { # a kind of outcome the summary counts: "failures", "skipped", ...
  local n
  n=$(sed -nE 's/^(OK|FAILED) \((.*)\)$/\2/p' "$tools_log" | tr ',' '\n' | sed -nE "s/^ *$1=([0-9]+)$/\1/p" | tail -n 1)
  echo "${n:-0}"
}
tools_failed=$(( $(tools_outcome failures) + $(tools_outcome errors) + $(tools_outcome 'unexpected successes') ))
tools_skipped=$(( $(tools_outcome skipped) + $(tools_outcome 'expected failures') ))
tools_passed=$(( ${tools_run:-0} - tools_failed - tools_skipped ))
if [ -z "$tools_run" ]; then tools_failed=$((tools_failed + 1)); echo "   the tool tests gave no summary:"; tail -n 20 "$tools_log"; fi
for module in "$root"/tools/*_test.py; do
  module=$(basename "$module" .py)
  grep -q "(${module}\." "$tools_log" && continue
  tools_failed=$((tools_failed + 1)); echo "   FAIL  $module ran no test"
done
if [ "$tools_rc" -ne 0 ] && [ "$tools_failed" -eq 0 ]; then
  tools_failed=1; echo "   the tool tests ended with code $tools_rc"; tail -n 20 "$tools_log"
fi
passed=$((passed + tools_passed))
failed=$((failed + tools_failed))
grep -E '^(FAIL|ERROR|UNEXPECTED SUCCESS):' "$tools_log" | sed 's/^/   /'
while read -r line; do note_skipped "tools: ${line%% ... *}" "${line#* ... }"; done \
  < <(grep -E ' \.\.\. (skipped|expected failure)' "$tools_log")
echo "   tools: $tools_passed passed, $tools_failed failed, $tools_skipped skipped"

echo "== Fuzz targets (${PENTILAY_FUZZ_SECONDS:-20} s each)"
run_fuzzers "${PENTILAY_FUZZ_SECONDS:-20}"

echo "== Benchmarks (smoke run)"
# One per bench/*_bench.cpp. A benchmark's correctness check stops it with an error
# that leaves the exit code at 0, so the errors are read from its JSON report.
for name in $(expected_from_sources bench _bench); do
  b=$build/bench/bench/$name
  if [ ! -x "$b" ]; then failed=$((failed + 1)); echo "   FAIL  $name (no binary $b)"; continue; fi
  rm -f "$b.json"
  "$b" --benchmark_min_time=0.001 --benchmark_out="$b.json" --benchmark_out_format=json >"$b.log" 2>&1
  rc=$?
  errors=$(python3 - "$b.json" <<'PY'
import json, sys
try:
    with open(sys.argv[1]) as f:
        runs = json.load(f).get("benchmarks", [])
except (OSError, ValueError) as e:
    sys.exit(print(f"no report: {e}"))
if not runs:
    print("no benchmark ran")
for run in runs:
    if run.get("error_occurred"):
        print(f"{run['name']}: {run.get('error_message', '')}")
PY
)
  if [ "$rc" -eq 0 ] && [ -z "$errors" ]; then passed=$((passed + 1)); echo "   ok    $name"
  else
    failed=$((failed + 1)); echo "   FAIL  $name (exit code $rc)"
    if [ -z "$errors" ]; then tail -n 20 "$b.log"
    else
      head -n 5 <<<"$errors" | sed 's/^/      /'
      [ "$(wc -l <<<"$errors")" -le 5 ] || echo "      ... $(( $(wc -l <<<"$errors") - 5 )) more (report: $b.json)"
    fi
  fi
done

e2e_log=$build/e2e.log
"$root/tests/e2e/run.sh" "$build/windows" 2>&1 | tee "$e2e_log"
e2e_summary=$(sed -nE 's/^e2e: ([0-9]+) passed, ([0-9]+) failed, ([0-9]+) skipped$/\1 \2 \3/p' "$e2e_log" | tail -n 1)
if [ -z "$e2e_summary" ]; then e2e_summary="0 1 0"; echo "   the Wine run gave no summary"; fi
read -r ep ef es <<<"$e2e_summary"
passed=$((passed + ep))
failed=$((failed + ef))
skipped=$((skipped + es))
[ -f "$build/windows/e2e/skipped.log" ] && cat "$build/windows/e2e/skipped.log" >>"$skipped_log"

if [ -s "$skipped_log" ]; then
  echo "== Not run here"
  sed 's/^/   /' "$skipped_log"
fi
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
