# A first start without a state file: the language screen comes first (380 wide; Enter
# is its Continue), then the terms screen (620 wide). Decline asks whether to quit;
# No keeps the screen, Decline again and Yes end the program with code 0, and the
# saved state holds the language as asked and the terms as not accepted.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

pentilay_data_seed
pentilay_open_window || exit 1
# A screen centred in the 1100 wide window ends its button row 18 inside its right edge.
right_edge_of_row() { echo $((550 + $1 / 2 - 18)); }
read -r x _ w _ < <(pentilay_settled_primary_button "$window") || { e2e_log "no first-start screen appeared"; exit 1; }
e2e_check "the language screen is shown first (Continue ends at $((x + w)))" test $((x + w)) = "$(right_edge_of_row 380)"
e2e_screenshot "$E2E_OUT/first-start-language.png"

xdotool key Return
asked() { grep -q '"language_asked":true' "$pentilay_data/state.json" 2>/dev/null; }
for _ in $(seq 1 40); do asked && break; sleep 0.1; done
e2e_check "Enter on the language screen is saved as asked" asked

box=""
for _ in $(seq 1 5); do
  read -r left top w h < <(pentilay_settled_primary_button "$window") || break
  [ $((left + w)) = "$(right_edge_of_row 620)" ] && { box=1; break; }
done
e2e_check "the terms screen follows (Accept ends at $((left + w)))" test -n "$box"
[ -n "$box" ] || exit 1
e2e_screenshot "$E2E_OUT/first-start-terms.png"

# "Decline" is the next button leftwards, 8 apart and at least 88 wide.
decline_x=$((left - 8 - 44))
decline_y=$((top + h / 2))
answers=$E2E_OUT/quit-question
e2e_start answer_no "$programs/message_box_answerer.exe" "$(windows_path "$answers-no")" 20 no
xdotool mousemove --window "$window" "$decline_x" "$decline_y" click 1
code=$(e2e_wait_exit answer_no 25)
e2e_check "Decline asks a question (answerer ended with ${code:-nothing})" test "$code" = 0
e2e_check "which asks whether to quit" \
  grep -qF 'Pentilay cannot be used without accepting the terms of use. Quit Pentilay?' "$answers-no.1"
# Xvfb runs no window manager: the focus goes back to Pentilay's window as one would
# give it, and Wine's box returns once it has.
e2e_focus "$window"
sleep 0.5
e2e_check "No keeps the program running" test ! -f "$E2E_OUT/pentilay.rc"
accept_in_place() { # once the window is drawn again after the box
  local at
  read -r at _ _ _ < <(pentilay_settled_primary_button "$window") && left2=$at && [ "$at" = "$left" ]
}
left2=
for _ in $(seq 1 10); do accept_in_place && break; sleep 0.3; done
e2e_check "and the terms screen in place (Accept at ${left2:-nothing}, was $left)" test "${left2:-}" = "$left"

e2e_start answer_yes "$programs/message_box_answerer.exe" "$(windows_path "$answers-yes")" 20 yes
xdotool mousemove --window "$window" "$decline_x" "$decline_y" click 1
e2e_wait_exit answer_yes 25 >/dev/null
e2e_focus "$window" 2>/dev/null
code=$(e2e_wait_exit pentilay 25) || { e2e_log "Pentilay.exe did not end after Yes"; exit 1; }
e2e_check "Yes ends the program with code 0 (got $code)" test "$code" = 0
e2e_check "the saved state holds the language as asked" asked
e2e_check "and no acceptance of the terms" \
  bash -c "! grep -q '\"terms_accepted\":[1-9]' '$pentilay_data/state.json'"
exit "$e2e_failures"
