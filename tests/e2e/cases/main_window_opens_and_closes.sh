# Pentilay.exe opens its window titled "Pentilay" within 20 s and draws it, texts and
# all (a first start, so the language question), and ends with code 0 when the window
# is closed (with closing to the notification area off).
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

pentilay_data_seed '{"settings":{"close_to_tray":false}}'
e2e_start pentilay "$PENTILAY_EXE"
window=$(e2e_wait_window Pentilay 20) || { e2e_log "no window titled Pentilay appeared"; exit 1; }
e2e_check "window is 1100 x 700" test "$(xdotool getwindowgeometry "$window" | sed -nE 's/.*Geometry: //p')" = "1100x700"

sleep 1
e2e_check "the display's screenshot is taken" e2e_screenshot "$E2E_OUT/main-window.png" || exit 1
# The window is drawn: its middle is the frame's background, not the display's black.
pixel=$(convert "$E2E_OUT/main-window.png" -format '%[pixel:p{800,500}]' info:)
e2e_check "window content is drawn (centre pixel '$pixel')" \
  test -n "$pixel" -a "$pixel" != "srgb(0,0,0)" -a "$pixel" != "black"
e2e_check "the window shows its texts" e2e_wait_text "$window" 'Choose the language of Pentilay' 10

e2e_focus "$window"
xdotool key alt+F4
code=$(e2e_wait_exit pentilay 15) || { e2e_log "Pentilay.exe did not end after its window was closed"; exit 1; }
e2e_check "exit code is 0 (got $code)" test "$code" = 0
exit "$e2e_failures"
