#!/usr/bin/env bash
# Runs the Windows test binary and the end-to-end cases under Wine on a private X
# display, and prints one line "e2e: N passed, N failed" (the Windows binary's tests
# are counted one by one through its own report).
#
#   tests/e2e/run.sh WINDOWS-BUILD-FOLDER
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
windows_build=$(cd "$1" && pwd)
export E2E_OUT=$windows_build/e2e
rm -rf "$E2E_OUT" && mkdir -p "$E2E_OUT"
# shellcheck source=lib.sh
source "$here/lib.sh"
trap e2e_cleanup EXIT INT TERM

e2e_start_display || exit 1
e2e_start_prefix "$windows_build/wineprefix" || exit 1
export PENTILAY_EXE=$windows_build/src/Pentilay.exe
export PENTILAY_TESTS_EXE=$windows_build/tests/pentilay_tests.exe

passed=0
failed=0

# The Windows test binary: GoogleTest counts its own tests. It expects no sound server
# (the sound case starts its own); naming one that does not exist keeps the sound
# library from starting one on demand.
echo "== Windows tests under Wine"
PULSE_SERVER="unix:$E2E_OUT/no-sound-server" wine "$PENTILAY_TESTS_EXE" --gtest_color=no >"$E2E_OUT/windows-tests.log" 2>&1
rc=$?
grep -E '^\[  (FAILED|PASSED) ' "$E2E_OUT/windows-tests.log" | grep -v 'listed below' | sed 's/^/   /'
wp=$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$E2E_OUT/windows-tests.log" | tail -n 1)
wf=$(sed -nE 's/^\[  FAILED  \] ([0-9]+) tests?, listed below.*/\1/p' "$E2E_OUT/windows-tests.log" | tail -n 1)
passed=$((passed + ${wp:-0}))
failed=$((failed + ${wf:-0}))
if [ "$rc" -ne 0 ] && [ -z "$wf" ]; then
  echo "   the Windows test binary ended with code $rc"; tail -n 20 "$E2E_OUT/windows-tests.log"
  failed=$((failed + 1))
fi
e2e_stop_programs

# End-to-end cases: each script is one test; a non-zero exit fails it.
echo "== End-to-end cases under Wine"
for case in "$here"/cases/*.sh; do
  name=$(basename "$case" .sh)
  start=$(date +%s)
  bash "$case" >"$E2E_OUT/$name.log" 2>&1
  rc=$?
  e2e_stop_programs
  if [ "$rc" -eq 0 ]; then
    passed=$((passed + 1)); echo "   ok    $name ($(( $(date +%s) - start )) s)"
  else
    failed=$((failed + 1)); echo "   FAIL  $name (log: $E2E_OUT/$name.log)"; sed 's/^/      /' "$E2E_OUT/$name.log" | tail -n 20
  fi
done

echo "e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
