# A user adds two actions from the ADD ACTION group of the ribbon's "Record and edit"
# tab (the tab a start opens on) and applies each editor with Enter: a Wait, which
# opens on 1 s, and a Key press whose combination is captured by pressing Ctrl+A.
# F9 then plays them into the window of another program: it sees Ctrl and A, marked as
# the program's own input, about a second after F9 (the player's 250 ms start, then
# the wait).
#
# The buttons are found on the window's picture by their icons' colours (Text/key is
# the ribbon's only teal icon, Wait its only orange one on this tab). An icon is drawn
# 21 below the top of its 66-high button, and a button's menu opens below it with 5 of
# padding and rows 32 high, so "Key press", the second row, is centred 98 below the icon.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

pentilay_data_seed '{"settings":{"language_asked":true,"terms_accepted":2},"actions":[]}'
start_target editor || exit 1
pentilay_open_window || exit 1
sleep 1 # the hook thread installs its hooks; the first frame is drawn

click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }
# "X Y", in the window, of the centre of the pixels of COLOUR in the ribbon (the top
# 200 rows of the window's picture), once the pointer rests off them; up to 10 s.
shot=$E2E_OUT/ribbon-icons.png
icon_centre() { # colour
  local i box
  for i in $(seq 1 50); do
    xdotool mousemove --window "$window" 5 400
    import -window "$window" -crop 2000x200+0+0 +repage "$shot" 2>/dev/null &&
      box=$(convert "$shot" -alpha off -fill black +opaque "$1" -fill white -opaque "$1" -format '%@' info:) &&
      [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -gt 4 ] && {
        echo "$((BASH_REMATCH[3] + BASH_REMATCH[1] / 2)) $((BASH_REMATCH[4] + BASH_REMATCH[2] / 2))"
        return 0
      }
    sleep 0.2
  done
  return 1
}
read -r wait_x wait_y < <(icon_centre '#C46A1A') || { e2e_log "no Wait button in the ribbon"; exit 1; }
read -r key_x key_y < <(icon_centre '#118080') || { e2e_log "no Text/key button in the ribbon"; exit 1; }
echo "   Wait at $wait_x,$wait_y; Text/key at $key_x,$key_y"
e2e_check "Text/key stands left of Wait on one row" test "$key_x" -lt "$wait_x" -a "$((key_y - wait_y))" -le 3 -a "$((wait_y - key_y))" -le 3

# ADD ACTION: Wait opens its editor on 0 h 0 min 1 s 0 ms; Enter applies it.
click_at "$wait_x" "$wait_y"
sleep 0.4
xdotool key Return
e2e_check "the Wait of 1 s reached state.json" wait_saved '\{"type":"Wait","ms":1000,' 5

# ADD ACTION: Text/key, its row "Key press", then Ctrl+A captured in its form, applied
# after the Wait and played into the target with F9.
click_at "$key_x" "$key_y"
click_at "$key_x" "$((key_y + 98))"
sleep 0.4
pentilay_capture_ctrl_a_and_play "$window" '"type":"Wait","ms":1000,.*"type":"Key","keys":\[(17|162),65\]'
exit "$e2e_failures"
