# The engine, hosted by a test program without a main window, with the window of
# another program in front (a window of the host itself would wake the in-window
# poller): F8 records what the user does there, F9 plays it back into that window,
# a key macro's key plays its macro (swallowed, or passed through as set) and F10
# stops a run in the middle of a long wait. Shortcut keys reach neither the
# recording nor the window in front. The keys are ones Wine maps to the codes the
# engine expects from X keysyms (F8 to F10 and plain letters).
source "$(dirname "$0")/../lib.sh"
trap e2e_stop_programs EXIT

programs=$(dirname "$PENTILAY_TESTS_EXE")/e2e/programs
target_log=$E2E_OUT/engine-target.log
host_log=$E2E_OUT/engine-host.log
rm -f "$target_log" "$host_log"
marker=extra=50544c59

e2e_start target "$programs/playback_target.exe" "$(windows_path "$target_log")"
window=$(e2e_wait_window "Pentilay playback target" 20) || { e2e_log "the target window did not appear"; exit 1; }
e2e_start host "$programs/engine_host.exe" "$(windows_path "$host_log")"

wait_status() { # pattern seconds
  local i
  for i in $(seq 1 $(($2 * 10))); do
    grep -qE "^status ($1)" "$host_log" 2>/dev/null && return 0
    sleep 0.1
  done
  e2e_log "status never matched '$1' (last: $(head -n 1 "$host_log" 2>/dev/null))"
  return 1
}
target_lines() { wc -l <"$target_log"; }
seen_since() { tail -n +"$(($1 + 1))" "$target_log" | grep -qx -- "$2"; }
absent_since() { test -z "$(tail -n +"$(($1 + 1))" "$target_log" | grep -E -- "$2")"; }

wait_status "Ready" 30 || exit 1
e2e_focus "$window"
sleep 1 # the hooks are installed once the hook thread runs

echo "--- recording"
xdotool mousemove 300 300; sleep 0.3
xdotool key F8
e2e_check "F8 starts a recording" wait_status "Recording" 5
sleep 0.3
xdotool mousemove 350 320; sleep 0.05; xdotool mousemove 400 340; sleep 0.4
xdotool click 1; sleep 0.4
xdotool type --delay 200 ab; sleep 0.4
xdotool key F8
e2e_check "F8 ends it" wait_status "Recording finished" 5
cat "$host_log"
recorded() { grep -qx -- "$1" "$host_log"; }
e2e_check "the click at 400,340" recorded "action Click 0 Click 400 340"
e2e_check "a path that ends where the cursor went" recorded "action Path [0-9]* 400 340"
e2e_check "a tapped" recorded "action Key 65 Tap"
e2e_check "b tapped" recorded "action Key 66 Tap"
e2e_check "no F8 recorded" test -z "$(grep -E '^action Key (119|179) ' "$host_log")"
e2e_check "the window in front never saw F8" test -z "$(grep -E '^key-(down|up) 119 ' "$target_log")"

echo "--- playback"
mark=$(target_lines)
xdotool key F9
e2e_check "F9 plays the macro" wait_status "Playback finished" 15
sleep 0.3
e2e_check "the click played into the window" seen_since "$mark" "left-down 400 340 $marker"
e2e_check "a played into the window" seen_since "$mark" "key-down 65 $marker"
e2e_check "b played into the window" seen_since "$mark" "key-down 66 $marker"
e2e_check "F9 did not reach the window" absent_since "$mark" '^key-(down|up) 120 '

echo "--- a swallowed key macro, stopped by F10 in its long wait"
mark=$(target_lines)
xdotool key l
e2e_check "L plays its key macro" wait_status "Key L: playing its macro|Playing: " 5
sleep 0.5
e2e_check "its first key went down in the window" seen_since "$mark" "key-down 90 $marker"
e2e_check "L itself did not" absent_since "$mark" '^key-(down|up) 76 '
xdotool key F10
e2e_check "F10 stops the run" wait_status "Playback stopped" 5
sleep 0.5
e2e_check "the key after the wait never came" absent_since "$mark" '^key-down 89 '
e2e_check "the held key was released" seen_since "$mark" "key-up 90 $marker"

echo "--- a key macro that passes its key through"
mark=$(target_lines)
xdotool key j
e2e_check "J plays its key macro" wait_status "Playback finished" 5
sleep 0.3
e2e_check "J reached the window" seen_since "$mark" "key-down 74 extra=0"
e2e_check "its macro's key too" seen_since "$mark" "key-down 88 $marker"
echo "--- what the target saw"; cat "$target_log"
exit "$e2e_failures"
