# Closing the main window (closing to the notification area and minimising while
# playing off, so the window in front keeps the focus) in the middle
# of a run ends the program with code 0, but only after the run has let go of the key
# it held down in the window in front.
source "$(dirname "$0")/../lib.sh"
trap 'e2e_stop_programs; rm -rf "$data"' EXIT

programs=$(dirname "$PENTILAY_TESTS_EXE")/e2e/programs
data=$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Pentilay
target_log=$E2E_OUT/closing-target.log
marker=extra=50544c59
rm -rf "$data" "$target_log" && mkdir -p "$data"
printf '%s' '{"settings":{"close_to_tray":false,"hide_window":false},"actions":[{"type":"Key","keys":[90],"mode":"Press"},{"type":"Wait","ms":20000}]}' \
  >"$data/state.json"

e2e_start target "$programs/playback_target.exe" "$(winepath -w "$target_log")"
window=$(e2e_wait_window "Pentilay playback target" 20) || { e2e_log "the target window did not appear"; exit 1; }
e2e_start pentilay "$PENTILAY_EXE"
e2e_wait_window Pentilay 30 >/dev/null || { e2e_log "no window titled Pentilay appeared"; exit 1; }
e2e_focus "$window"
# A click where only the target is (Pentilay's window covers the rest of it) makes it
# Wine's active window too.
xdotool mousemove 150 150 click 1
sleep 1 # the hook thread installs its hooks

seen() { # line, seconds
  local i
  for i in $(seq 1 $(($2 * 10))); do grep -qx -- "$1" "$target_log" && return 0; sleep 0.1; done
  return 1
}
xdotool key F9
e2e_check "F9 pressed Z in the window in front" seen "key-down 90 $marker" 10
wine "$programs/close_window.exe" Pentilay
e2e_check "Pentilay's window was there to close" test $? = 0
code=$(e2e_wait_exit pentilay 15) || { e2e_log "Pentilay.exe did not end when its window closed"; exit 1; }
e2e_check "it ended with code 0 (got $code)" test "$code" = 0
e2e_check "after releasing Z" seen "key-up 90 $marker" 2
cat "$target_log"
exit "$e2e_failures"
