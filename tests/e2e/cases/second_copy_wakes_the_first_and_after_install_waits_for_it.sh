# One copy per desktop. A second copy ends at once with code 0 and the first copy's
# window (hidden by "--minimized") shows, also when the second copy has
# "--minimized" itself. A copy started with "--after-install" while the first one
# still runs takes over once that one has ended (the Quit event, set by another
# process), within its 5 s, and opens its own window.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

pentilay_data_seed

visible_window() { xdotool search --onlyvisible --name '^Pentilay$' 2>/dev/null | head -n 1; }
window_shows() { e2e_wait_window Pentilay 10 >/dev/null; }
quit_and_wait() { # name
  pentilay_quit_event
  local code
  code=$(e2e_wait_exit "$1" 15) || { e2e_log "$1 did not end on the Quit event"; return 1; }
  test "$code" = 0
}
start_hidden_first_copy() {
  e2e_start first "$PENTILAY_EXE" --minimized
  e2e_wait_window "Wine System Tray" 30 >/dev/null || { e2e_log "the first copy's icon never appeared"; return 1; }
  test -z "$(visible_window)"
}

for second_arguments in "" "--minimized"; do
  echo "--- a second copy with '$second_arguments'"
  e2e_check "the first copy starts hidden" start_hidden_first_copy || exit 1
  # shellcheck disable=SC2086 # no argument, or one
  e2e_start second "$PENTILAY_EXE" $second_arguments
  code=$(e2e_wait_exit second 20)
  e2e_check "the second copy ended with code 0 (got '$code')" test "$code" = 0
  e2e_check "the first copy's window shows" window_shows
  e2e_check "the first copy ends on the Quit event with code 0" quit_and_wait first
  e2e_stop_programs
done

echo "--- --after-install"
e2e_check "the old copy starts hidden" start_hidden_first_copy || exit 1
e2e_start installed "$PENTILAY_EXE" --after-install
sleep 1
e2e_check "the installed copy waits, it has not ended" test ! -f "$E2E_OUT/installed.rc"
e2e_check "the old copy ends on the Quit event with code 0" quit_and_wait first
e2e_check "the installed copy opens its own window" window_shows
sleep 1
e2e_check "and runs on" test ! -f "$E2E_OUT/installed.rc"
e2e_check "it ends on the Quit event with code 0" quit_and_wait installed
exit "$e2e_failures"
