# With closing to the notification area on (the default), closing the main window
# hides it and the program goes on: F9 still plays the saved macro into a window of
# another program. The Quit event then ends it with code 0.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

pentilay_data_seed '{"settings":{"language_asked":true,"terms_accepted":2},"actions":[{"type":"Key","keys":[90],"mode":"Tap"}]}'
start_target tray || exit 1
e2e_start pentilay "$PENTILAY_EXE"
e2e_wait_window Pentilay 30 >/dev/null || { e2e_log "no window titled Pentilay appeared"; exit 1; }

no_visible_window() { test -z "$(xdotool search --onlyvisible --name '^Pentilay$' 2>/dev/null)"; }
wine "$programs/close_window.exe" Pentilay
e2e_check "Pentilay's window was there to close" test $? = 0
hidden=""
for _ in $(seq 1 50); do
  if no_visible_window; then hidden=1; break; fi
  sleep 0.1
done
e2e_check "the window is hidden" test -n "$hidden"
sleep 1
e2e_check "the program still runs" test ! -f "$E2E_OUT/pentilay.rc"

e2e_focus "$target_window"
xdotool mousemove 150 150 click 1
sleep 0.5
mark=$(target_lines)
xdotool key F9
e2e_check "F9 still plays the macro: Z in the window in front" \
  target_seen_since "$mark" "key-down 90 $own_input_marker" 10

pentilay_quit_event
code=$(e2e_wait_exit pentilay 15) || { e2e_log "Pentilay.exe did not end on the Quit event"; exit 1; }
e2e_check "it ended with code 0 (got $code)" test "$code" = 0
exit "$e2e_failures"
