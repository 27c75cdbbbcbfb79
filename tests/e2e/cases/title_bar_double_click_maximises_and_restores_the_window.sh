# A double click on the window's own title bar maximises the window and another
# restores it (Windows' answer to a double click on the bar's hit-test area); the bar's
# close button then ends the program (closing to the notification area off). In a
# Wine virtual desktop, which maximises windows itself (a bare X display has no window
# manager to ask); the window is found by its pixels against the desktop's colour.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

pentilay_data_seed '{"settings":{"close_to_tray":false,"language_asked":true,"terms_accepted":2},"actions":[]}'
code_file=$E2E_OUT/title-bar-pentilay.rc
rm -f "$code_file"
desktop=pentilay-title-bar

pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | sed -nE 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/p'; }
desktop_colour=
covered() { [ "$(pixel "$1" "$2")" != "$desktop_colour" ]; }
bare() { ! covered "$@"; }
wait_until() { # seconds, then a check
  local seconds=$1 i; shift
  for i in $(seq 1 $((seconds * 5))); do "$@" && return 0; sleep 0.2; done
  return 1
}

e2e_start desktop explorer "/desktop=$desktop,1200x760" "$(windows_path "$programs/report_exit.exe")" \
  "$(windows_path "$code_file")" "$(windows_path "$PENTILAY_EXE")"
screen=$(e2e_wait_window "$desktop - Wine desktop" 30) || { e2e_log "the virtual desktop did not appear"; exit 1; }
window_drawn() { [ "$(pixel 600 300)" != "$(pixel 5 5)" ]; } # the centred window leaves the corner bare
wait_until 30 window_drawn || { e2e_log "the window did not show"; exit 1; }
sleep 1
desktop_colour=$(pixel 5 5)
top=""
for y in $(seq 0 120); do covered 600 "$y" && { top=$y; break; }; done
e2e_check "the window's top edge is found (y $top)" test -n "$top" || exit 1
e2e_check "the restored window leaves the corner bare" bare 5 5

e2e_focus "$screen"
xdotool mousemove 600 $((top + 16))
sleep 0.3
xdotool click --repeat 2 --delay 80 1
e2e_check "a double click on the bar maximises the window over the corner" wait_until 10 covered 5 5
e2e_screenshot "$E2E_OUT/title-bar-maximised.png"
sleep 0.5
xdotool mousemove 600 16
sleep 0.3
xdotool click --repeat 2 --delay 80 1
e2e_check "another restores it" wait_until 10 bare 5 5

# The close button, 46 wide at the right end of the restored window's bar.
right=""
for x in $(seq 1199 -1 600); do covered "$x" $((top + 100)) && { right=$x; break; }; done
e2e_check "the window's right edge is found (x $right)" test -n "$right" || exit 1
xdotool mousemove $((right - 22)) $((top + 16))
sleep 0.3
xdotool click 1
code=$(for i in $(seq 1 100); do [ -s "$code_file" ] && { cat "$code_file"; break; }; sleep 0.2; done)
e2e_check "its close button ends the program with code 0 (got '$code')" test "$code" = 0
exit "$e2e_failures"
