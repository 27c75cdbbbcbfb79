# The notification-area icon, clicked as a user would, in a Wine virtual desktop
# (whose task bar has a notification area at its right end): started with
# "--minimized" no window shows; pressing the left button on the icon does nothing,
# releasing it shows the window; the right button opens the menu, and "Quit Pentilay"
# ends the program with code 0 and takes the icon away.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

pentilay_data_seed
code_file=$E2E_OUT/tray-pentilay.rc
rm -f "$code_file"
desktop=pentilay-tray
icon_x=1189 # the only icon of the notification area, at the right end of the task bar
icon_y=750
middle_x=600 # inside the main window once it shows (1100 x 700, centred)
middle_y=380

pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | sed -nE 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/p'; }
is_icon_blue() { read -r r g b < <(pixel "$icon_x" "$icon_y"); [ -n "$b" ] && [ "$b" -gt $((r + 60)) ]; }
icon_gone() { ! is_icon_blue; }
desktop_colour=
window_shows() { [ "$(pixel "$middle_x" "$middle_y")" != "$desktop_colour" ]; }
window_hidden() { ! window_shows; }
wait_until() { # seconds, then a check
  local seconds=$1 i; shift
  for i in $(seq 1 $((seconds * 5))); do "$@" && return 0; sleep 0.2; done
  return 1
}

e2e_start desktop explorer "/desktop=$desktop,1200x760" "$(windows_path "$programs/report_exit.exe")" \
  "$(windows_path "$code_file")" "$(windows_path "$PENTILAY_EXE")" --minimized
screen=$(e2e_wait_window "$desktop - Wine desktop" 30) || { e2e_log "the virtual desktop did not appear"; exit 1; }
wait_until 30 is_icon_blue || { e2e_screenshot "$E2E_OUT/tray-no-icon.png"; e2e_log "no icon in the notification area"; exit 1; }
sleep 1
desktop_colour=$(pixel "$middle_x" "$middle_y")
e2e_check "started with --minimized, no window shows (the desktop's colour is '$desktop_colour')" \
  test "$desktop_colour" = "$(pixel 20 20)"

xdotool mousemove "$icon_x" "$icon_y" mousedown 1
sleep 1
e2e_check "pressing the left button shows nothing" window_hidden
xdotool mouseup 1
e2e_check "releasing it shows the window" wait_until 10 window_shows
e2e_screenshot "$E2E_OUT/tray-window-shown.png"

xdotool mousemove "$icon_x" "$icon_y" click 3
sleep 1
e2e_screenshot "$E2E_OUT/tray-menu.png"
e2e_focus "$screen"
xdotool key Up # from the bottom: "Quit Pentilay"
sleep 0.3
xdotool key Return
code=$(for i in $(seq 1 100); do [ -s "$code_file" ] && { cat "$code_file"; break; }; sleep 0.2; done)
e2e_check "Quit Pentilay ends the program with code 0 (got '$code')" test "$code" = 0
e2e_check "and its icon is gone" wait_until 10 icon_gone
exit "$e2e_failures"
