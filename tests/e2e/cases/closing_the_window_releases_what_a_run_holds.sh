# Closing the main window (closing to the notification area and minimising while
# playing off, so the window in front keeps the focus) in the middle of a run ends the
# program with code 0, but only after the run has let go of the key it held down in
# the window in front.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

pentilay_data_seed '{"settings":{"close_to_tray":false,"hide_window":false},"actions":[{"type":"Key","keys":[90],"mode":"Press"},{"type":"Wait","ms":20000}]}'
start_target closing || exit 1
e2e_start pentilay "$PENTILAY_EXE"
e2e_wait_window Pentilay 30 >/dev/null || { e2e_log "no window titled Pentilay appeared"; exit 1; }
e2e_focus "$target_window"
# A click where only the target is (Pentilay's window covers the rest of it) makes it
# Wine's active window too.
xdotool mousemove 150 150 click 1
sleep 1 # the hook thread installs its hooks

xdotool key F9
e2e_check "F9 pressed Z in the window in front" target_seen_since 0 "key-down 90 $own_input_marker" 10
wine "$programs/close_window.exe" Pentilay
e2e_check "Pentilay's window was there to close" test $? = 0
code=$(e2e_wait_exit pentilay 15) || { e2e_log "Pentilay.exe did not end when its window closed"; exit 1; }
e2e_check "it ended with code 0 (got $code)" test "$code" = 0
e2e_check "after releasing Z" target_seen_since 0 "key-up 90 $own_input_marker" 2
cat "$target_log"
exit "$e2e_failures"
