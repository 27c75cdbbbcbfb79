# The player, hosted by a test program, plays a macro of cursor moves, clicks, keys
# and text into the window of another program in front. That window sees the cursor
# positions, both buttons, the keys and the characters; the buttons and keys carry
# the own-input marker (typed text arrives as VK_PACKET key messages, 231, that carry
# it too), the cursor placements carry none. WM_CHAR is posted by TranslateMessage
# and has no extra information of its own.
source "$(dirname "$0")/../lib.sh"
trap e2e_stop_programs EXIT

programs=$(dirname "$PENTILAY_TESTS_EXE")/e2e/programs
log=$E2E_OUT/playback-target.log
rm -f "$log"
e2e_start target "$programs/playback_target.exe" "$(windows_path "$log")"
window=$(e2e_wait_window "Pentilay playback target" 20) || { e2e_log "the target window did not appear"; exit 1; }
e2e_focus "$window"

e2e_start host "$programs/playback_host.exe"
code=$(e2e_wait_exit host 40) || { e2e_log "the host did not end"; exit 1; }
e2e_check "the run finished (host code $code: $(cat "$E2E_OUT/host.out"))" test "$code" = 0
sleep 0.5
echo "--- what the target saw"; cat "$log"

marker=extra=50544c59
seen() { grep -qx -- "$1" "$log"; }
e2e_check "cursor placed at 300,200 without marker" seen "move 300 200 extra=0"
e2e_check "left press at 320,210 with marker" seen "left-down 320 210 $marker"
e2e_check "left release at 320,210 with marker" seen "left-up 320 210 $marker"
e2e_check "eased move reached 400,300 without marker" seen "move 400 300 extra=0"
e2e_check "right press at 400,300 with marker" seen "right-down 400 300 $marker"
e2e_check "right release at 400,300 with marker" seen "right-up 400 300 $marker"
e2e_check "key A pressed with marker" seen "key-down 65 $marker"
e2e_check "key A released with marker" seen "key-up 65 $marker"
e2e_check "character a typed by the key" seen "char 97 extra=0"
e2e_check "text typed as packets with marker" test "$(grep -c -x "key-down 231 $marker" "$log")" = 2
e2e_check "character H typed as text" seen "char 72 extra=0"
e2e_check "character i typed as text" seen "char 105 extra=0"
e2e_check "line feed typed as Return with marker" seen "key-down 13 $marker"
e2e_check "Return typed a carriage return" seen "char 13 extra=0"
# In order: the left click comes before the right click, and a before H before i.
order=$(grep -E '^(left-down|right-down|char (97|72|105) )' "$log" | cut -d' ' -f1-2 | tr '\n' ' ')
e2e_check "events in macro order (got: $order)" test "$order" = "left-down 320 right-down 400 char 97 char 72 char 105 "
no_marker_moves=$(grep -c "^move .* $marker" "$log")
e2e_check "no cursor placement carries the marker ($no_marker_moves did)" test "$no_marker_moves" = 0
exit "$e2e_failures"
