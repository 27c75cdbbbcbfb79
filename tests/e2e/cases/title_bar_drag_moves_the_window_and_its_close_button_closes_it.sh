# The window's own title bar: dragging it moves the window by the pointer's way (the
# window system's move, answered from the bar's hit test), and its close button closes
# the window (closing to the notification area off), which ends the program with code 0.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

pentilay_data_seed '{"settings":{"close_to_tray":false,"language_asked":true,"terms_accepted":2},"actions":[]}'
e2e_start pentilay "$PENTILAY_EXE"
window=$(e2e_wait_window Pentilay 30) || { e2e_log "no window titled Pentilay appeared"; exit 1; }
position() { xdotool getwindowgeometry "$window" | sed -nE 's/.*Position: ([0-9-]+),([0-9-]+).*/\1 \2/p'; }
read -r x0 y0 <<<"$(position)"
e2e_focus "$window"

# A press on the bar between the name and the buttons, then the pointer moved in steps.
xdotool mousemove $((x0 + 500)) $((y0 + 16))
sleep 0.3
xdotool mousedown 1
for step in $(seq 1 10); do
  sleep 0.05
  xdotool mousemove $((x0 + 500 + step * 12)) $((y0 + 16 + step * 8))
done
sleep 0.2
xdotool mouseup 1
moved=""
for _ in $(seq 1 30); do
  read -r x1 y1 <<<"$(position)"
  if [ "$x1" -ne "$x0" ] || [ "$y1" -ne "$y0" ]; then moved=1; break; fi
  sleep 0.1
done
echo "   the window moved from $x0,$y0 to $x1,$y1"
e2e_check "the drag moved the window from $x0,$y0 to $x1,$y1" test -n "$moved"
e2e_check "by the pointer's way (120, 80)" test $((x1 - x0)) -eq 120 -a $((y1 - y0)) -eq 80

# The close button: 46 wide at the bar's right end.
sleep 0.5
xdotool mousemove $((x1 + 1100 - 23)) $((y1 + 16))
sleep 0.3
xdotool click 1
code=$(e2e_wait_exit pentilay 15) || { e2e_log "Pentilay.exe did not end after its close button"; exit 1; }
e2e_check "it ended with code 0 (got $code)" test "$code" = 0
exit "$e2e_failures"
