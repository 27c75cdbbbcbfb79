# Started with "--minimized", Pentilay shows no window, yet its shortcuts work while
# a window of another program is in front: F9 plays the saved macro into it, F10
# stops the run (the held key comes up, the rest never plays), F8 records. The Quit
# event, set by another process in the middle of a run, saves the state (the recording
# is in state.json) and ends the program with code 0 after the key the run held down
# has been released.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

# Z pressed and held, a long wait, Y tapped.
pentilay_data_seed '{"actions":[{"type":"Key","keys":[90],"mode":"Press"},{"type":"Wait","ms":20000},{"type":"Key","keys":[89],"mode":"Tap"}]}'
start_target minimized || exit 1
e2e_start pentilay "$PENTILAY_EXE" --minimized
# Its notification-area icon is the last thing start-up makes.
e2e_wait_window "Wine System Tray" 30 >/dev/null || { e2e_log "Pentilay's icon never appeared"; exit 1; }
e2e_focus "$target_window"
sleep 1 # the hook thread installs its hooks

no_visible_window() { test -z "$(xdotool search --onlyvisible --name '^Pentilay$' 2>/dev/null)"; }
e2e_check "no window shows" no_visible_window

echo "--- F9 plays, F10 stops"
mark=$(target_lines)
xdotool key F9
e2e_check "F9 pressed Z in the window in front" target_seen_since "$mark" "key-down 90 $own_input_marker" 10
xdotool key F10
e2e_check "F10 stopped the run, which released Z" target_seen_since "$mark" "key-up 90 $own_input_marker" 10
sleep 0.5
e2e_check "the rest of the macro never played" test -z "$(tail -n +"$((mark + 1))" "$target_log" | grep -E '^key-down 89 ')"

echo "--- F8 records"
xdotool key F8
sleep 0.5
xdotool key q
sleep 0.5
xdotool key F8
sleep 0.5

echo "--- the Quit event in the middle of a run"
mark=$(target_lines)
xdotool key F9
e2e_check "F9 played again" target_seen_since "$mark" "key-down 90 $own_input_marker" 10
pentilay_quit_event
code=$(e2e_wait_exit pentilay 15) || { e2e_log "Pentilay.exe did not end on the Quit event"; exit 1; }
e2e_check "it ended with code 0 (got $code)" test "$code" = 0
e2e_check "after releasing the key its run held" target_seen_since "$mark" "key-up 90 $own_input_marker" 2
e2e_check "the state it saved holds the recorded q" grep -q '"keys":\[81\]' "$pentilay_data/state.json"
e2e_check "no window showed at any time" no_visible_window
echo "--- what the target saw"; cat "$target_log"
exit "$e2e_failures"
