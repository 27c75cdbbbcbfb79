# With Pentilay's window open beside a window of another program: F8, a click and two
# keys in that other window, F8. The recorded rows appear in Pentilay's table, the last
# one selected (screenshot: recording-in-the-table.png). The last row dragged onto the
# one above it takes that place and stays selected; after the Quit event the state
# file holds the rows in that order.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

pentilay_data_seed '{"settings":{"language_asked":true,"terms_accepted":2},"actions":[]}'
e2e_start pentilay "$PENTILAY_EXE"
window=$(e2e_wait_window Pentilay 30) || { e2e_log "no window titled Pentilay appeared"; exit 1; }
start_target table || exit 1

# Where Pentilay's table is on the display: the body of its central panel, below the
# ribbon and above the status bar (the lower part of the window in every layout).
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
table="$((WIDTH - 40))x$((HEIGHT / 3))+$((X + 20))+$((Y + HEIGHT / 2))"
# The selected row's fill in the default theme (accent_tint_strong).
selected_fill="#CADFF1"
selected_pixels() { # screenshot
  convert "$1" -crop "$table" +repage -fill black +opaque "$selected_fill" -fill white -opaque "$selected_fill" \
    -format '%[fx:int(mean*w*h)]' info:
}
shot=$E2E_OUT/table-shot.png
# Pentilay's window in front again, clicked on its status bar (which records nothing:
# the recording has ended by then).
bring_pentilay_to_front() { xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT - 12))" click 1; sleep 0.3; }

bring_pentilay_to_front
e2e_screenshot "$shot" || exit 1
e2e_check "no row is selected in the empty table" test "$(selected_pixels "$shot")" -lt 100

e2e_focus "$target_window"
xdotool mousemove 150 150 click 1 # the target becomes Wine's active window too
sleep 1                            # the hook thread installs its hooks

xdotool key F8
sleep 0.5
xdotool mousemove 300 300 click 1
sleep 0.3
xdotool type --delay 150 ab
sleep 0.3
xdotool key F8

bring_pentilay_to_front
rows_shown=""
for _ in $(seq 1 50); do
  e2e_screenshot "$shot" || break
  # Most of a row's area in the selected fill (its texts and icons take the rest): the
  # last recorded row, scrolled into view.
  if [ "$(selected_pixels "$shot")" -ge $((34 * (WIDTH - 100) * 3 / 4)) ]; then rows_shown=yes; break; fi
  sleep 0.2
done
cp "$shot" "$E2E_OUT/recording-in-the-table.png"
e2e_check "the recorded rows are in the table, the last one selected" test -n "$rows_shown"

# The selected row's centre on the display: the box of the selected fill in the
# table's part (its height and its offset from the part's top).
selected_centre_y() { # screenshot
  local box
  box=$(convert "$1" -crop "$table" +repage -fill black +opaque "$selected_fill" -fill white -opaque "$selected_fill" \
    -trim -format '%h %Y' info: 2>/dev/null) || return 1
  set -- $box
  echo $((Y + HEIGHT / 2 + ${2#+} + $1 / 2))
}
from_y=$(selected_centre_y "$shot")
to_y=$((from_y - 34))
drag_x=$((X + WIDTH / 2))
xdotool mousemove "$drag_x" "$from_y"
sleep 0.3
xdotool mousedown 1
for y in $(seq $((from_y - 4)) -6 "$to_y") "$to_y"; do xdotool mousemove "$drag_x" "$y"; sleep 0.05; done
sleep 0.3
xdotool mouseup 1
moved=""
for _ in $(seq 1 50); do
  e2e_screenshot "$shot" || break
  y=$(selected_centre_y "$shot") && [ $((y - to_y)) -le 3 ] && [ $((to_y - y)) -le 3 ] && { moved=yes; break; }
  sleep 0.2
done
cp "$shot" "$E2E_OUT/row-dragged-up.png"
e2e_check "the dragged row is selected one row higher" test -n "$moved"

pentilay_quit_event
code=$(e2e_wait_exit pentilay 15) || { e2e_log "Pentilay.exe did not end on the Quit event"; exit 1; }
e2e_check "it ended with code 0 (got $code)" test "$code" = 0
state=$pentilay_data/state.json
e2e_check "state.json holds the click at 300,300" grep -q '"type":"Click","button":"Left","mode":"Click","pos":\[300,300\]' "$state"
e2e_check "and the keys a and b" grep -q '"keys":\[65\].*"keys":\[66\]' "$state"
e2e_check "b, the last row, was moved before the row that preceded it" \
  grep -q '"keys":\[66\][^{}]*},{[^{}]*}\]' "$state"
e2e_check "but not F8" test -z "$(grep -o '"keys":\[119\]' "$state")"
exit "$e2e_failures"
