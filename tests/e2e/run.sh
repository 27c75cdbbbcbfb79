#!/usr/bin/env bash
# Runs the Windows test binary and the end-to-end cases under Wine on a private X
# display, and prints one line "e2e: N passed, N failed, N skipped". The Windows
# binary's tests are counted one by one through its own report, and so are those a
# case runs through e2e_windows_tests; each case is one test more. The skipped tests
# are named in $E2E_OUT/skipped.log.
#
#   tests/e2e/run.sh WINDOWS-BUILD-FOLDER [CASE-NAME...]   (no names: every case)
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
windows_build=$(cd "$1" && pwd)
shift
export E2E_OUT=$windows_build/e2e
rm -rf "$E2E_OUT" && mkdir -p "$E2E_OUT"
# shellcheck source=../../scripts/lib.sh
source "$here/../../scripts/lib.sh" # the counting
skipped_log=$E2E_OUT/skipped.log
: >"$skipped_log"
# shellcheck source=lib.sh
source "$here/lib.sh"
trap e2e_cleanup EXIT INT TERM

e2e_start_display || exit 1
e2e_start_prefix "$windows_build/wineprefix" || exit 1
export PENTILAY_EXE=$windows_build/src/Pentilay.exe
export PENTILAY_TESTS_EXE=$windows_build/tests/pentilay_tests.exe

# The Windows test binary: GoogleTest counts its own tests. It expects no sound server
# (the sound case starts its own and runs the *SoundServer suites); naming one that
# does not exist keeps the sound library from starting one on demand. The *HighDpi
# suites need a display above 96 DPI, which their case makes in a prefix of its own.
if [ $# -eq 0 ]; then
  echo "== Windows tests under Wine"
  PULSE_SERVER="unix:$E2E_OUT/no-sound-server" wine "$PENTILAY_TESTS_EXE" --gtest_color=no \
    --gtest_filter='-*SoundServer.*:*HighDpi.*' >"$E2E_OUT/windows-tests.log" 2>&1
  rc=$?
  count_gtest "$E2E_OUT/windows-tests.log" "$rc" windows
  echo "   windows: $passed passed, $failed failed, $skipped skipped"
  e2e_stop_programs
fi

# End-to-end cases: each script is one test; a non-zero exit fails it. The Windows
# tests a case ran count beside it.
echo "== End-to-end cases under Wine"
cases=("$@")
if [ $# -eq 0 ]; then
  for case in "$here"/cases/*.sh; do cases+=("$(basename "$case" .sh)"); done
fi
for name in "${cases[@]}"; do
  case=$here/cases/$name.sh
  start=$(date +%s)
  bash "$case" >"$E2E_OUT/$name.log" 2>&1
  rc=$?
  e2e_stop_programs
  if [ "$rc" -eq 0 ]; then
    passed=$((passed + 1)); echo "   ok    $name ($(( $(date +%s) - start )) s)"
  else
    failed=$((failed + 1)); echo "   FAIL  $name (log: $E2E_OUT/$name.log)"; sed 's/^/      /' "$E2E_OUT/$name.log" | tail -n 20
  fi
  if [ -f "$E2E_OUT/$name.gtest.log" ]; then
    before=("$passed" "$failed" "$skipped")
    count_gtest "$E2E_OUT/$name.gtest.log" "$(cat "$E2E_OUT/$name.gtest.rc" 2>/dev/null || echo 1)" "$name"
    echo "         its Windows tests: $((passed - before[0])) passed, $((failed - before[1])) failed," \
      "$((skipped - before[2])) skipped"
  fi
done

echo "e2e: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
