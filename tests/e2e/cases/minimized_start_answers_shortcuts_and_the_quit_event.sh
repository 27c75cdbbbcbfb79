# Started with "--minimized", Pentilay shows no window, yet its shortcuts work while
# a window of another program is in front: F9 plays the saved macro into it, F10
# stops the run (the held key comes up, the rest never plays), F8 records. The Quit
# event, set by another process in the middle of a run, saves the state (the recording
# is in state.json) and ends the program with code 0 after the key the run held down
# has been released.
source "$(dirname "$0")/../lib.sh"
trap 'e2e_stop_programs; rm -rf "$data"' EXIT

programs=$(dirname "$PENTILAY_TESTS_EXE")/e2e/programs
data=$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Pentilay
target_log=$E2E_OUT/minimized-target.log
marker=extra=50544c59
rm -rf "$data" "$target_log" && mkdir -p "$data"
# Z pressed and held, a long wait, Y tapped.
printf '%s' '{"actions":[{"type":"Key","keys":[90],"mode":"Press"},{"type":"Wait","ms":20000},{"type":"Key","keys":[89],"mode":"Tap"}]}' \
  >"$data/state.json"

e2e_start target "$programs/playback_target.exe" "$(winepath -w "$target_log")"
window=$(e2e_wait_window "Pentilay playback target" 20) || { e2e_log "the target window did not appear"; exit 1; }
e2e_start pentilay "$PENTILAY_EXE" --minimized
# Its notification-area icon is the last thing start-up makes.
e2e_wait_window "Wine System Tray" 30 >/dev/null || { e2e_log "Pentilay's icon never appeared"; exit 1; }
e2e_focus "$window"
sleep 1 # the hook thread installs its hooks

no_visible_window() { test -z "$(xdotool search --onlyvisible --name '^Pentilay$' 2>/dev/null)"; }
lines() { wc -l <"$target_log"; }
seen_since() { # mark, line, seconds
  local i
  for i in $(seq 1 $(($3 * 10))); do
    tail -n +"$(($1 + 1))" "$target_log" | grep -qx -- "$2" && return 0
    sleep 0.1
  done
  return 1
}
e2e_check "no window shows" no_visible_window

echo "--- F9 plays, F10 stops"
mark=$(lines)
xdotool key F9
e2e_check "F9 pressed Z in the window in front" seen_since "$mark" "key-down 90 $marker" 10
xdotool key F10
e2e_check "F10 stopped the run, which released Z" seen_since "$mark" "key-up 90 $marker" 10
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
mark=$(lines)
xdotool key F9
e2e_check "F9 played again" seen_since "$mark" "key-down 90 $marker" 10
wine "$programs/set_event.exe" 'Local\PentilayQuit'
code=$(e2e_wait_exit pentilay 15) || { e2e_log "Pentilay.exe did not end on the Quit event"; exit 1; }
e2e_check "it ended with code 0 (got $code)" test "$code" = 0
e2e_check "after releasing the key its run held" seen_since "$mark" "key-up 90 $marker" 2
e2e_check "the state it saved holds the recorded q" grep -q '"keys":\[81\]' "$data/state.json"
e2e_check "no window showed at any time" no_visible_window
echo "--- what the target saw"; cat "$target_log"
exit "$e2e_failures"
