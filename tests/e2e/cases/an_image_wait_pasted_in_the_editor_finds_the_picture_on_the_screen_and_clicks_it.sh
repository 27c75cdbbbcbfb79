# A user adds a "Detect image" action from the ribbon's ADD ACTION group: "Paste" takes
# the picture that another program shows and has put on the clipboard (Wine has no
# snipping tool), Apply keeps it. F9 then plays the macro: the player finds the picture
# on the real screen and clicks on it, so the picture's window sees a left click at its
# centre. The window stands at 250,150 in its 1100 x 700 size; the editor is found by
# its Apply button, and "Paste" stands 195 left of and 344 above its centre.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

pentilay_data_seed '{"settings":{"language_asked":true,"terms_accepted":2},"actions":[]}'
# Below and right of Pentilay's window, so that nothing of it covers the picture.
picture_log=$E2E_OUT/image-wait-picture.log
rm -f "$picture_log"
e2e_start picture "$programs/picture_target.exe" "$(windows_path "$picture_log")" 1450 880
wait_logged() { # line seconds
  local i
  for i in $(seq 1 $(($2 * 10))); do
    grep -qx -- "$1" "$picture_log" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
wait_logged on-clipboard 20 || { e2e_log "the picture did not reach the clipboard"; exit 1; }

pentilay_open_window || exit 1
sleep 1 # the hook thread installs its hooks; the first frame is drawn

click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.5; }

# Detect, its "Detect image" row (found by their words), then, once the editor stands still, "Paste" (where it
# stands from Apply, the primary button) and Apply, found again as the form has grown.
e2e_click_text "$window" Detect 20 && sleep 0.5 || exit 1
e2e_click_text "$window" "Detect image" 10 && sleep 0.5 || exit 1
apply_centre() {
  local found x y w h
  found=$(pentilay_settled_primary_button "$window") || return 1
  read -r x y w h <<<"$found"
  echo "$((x + w / 2)) $((y + h / 2))"
}
read -r ax ay < <(apply_centre) || { e2e_log "the editor did not open"; exit 1; }
click_at $((ax - 195)) $((ay - 344))
read -r ax ay < <(apply_centre) || { e2e_log "the editor's Apply was lost"; exit 1; }
click_at "$ax" "$ay"
e2e_check "the image wait reached state.json" wait_saved '"type":"Image"' 5
echo "--- the saved macro"; saved_actions | cut -c 1-300

e2e_check "no click reached the picture before the macro played" test "$(grep -c left-down "$picture_log")" = 0
e2e_focus "$window"
xdotool key F9
e2e_check "the picture's window saw a click at its centre" wait_logged "left-down 30 20" 15
echo "--- what the picture's window saw"; cat "$picture_log"
exit "$e2e_failures"
