# A user edits a macro of two rows in the action editor, opened by a double click on
# each row: the Wait's seconds become 1 (typed, then Apply), and the Key press gets
# Ctrl+A, captured by pressing the keys (then Enter, which applies while no field has
# the focus). F9 then plays the macro into the window of another program: it sees Ctrl
# and A, marked as the program's own input, about a second after F9 (the player's
# 250 ms start, then the wait). The editor is centred in the 1100 x 700 window, so its
# fields stand where its pictures show them (scripts/screenshots.sh editor).
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

pentilay_data_seed '{"settings":{"language_asked":true,"terms_accepted":2},"actions":[
  {"type":"Wait","ms":3000},
  {"type":"Key","keys":[66],"mode":"Tap","hold_ms":0}]}'
start_target editor || exit 1
pentilay_open_window || exit 1
sleep 1 # the hook thread installs its hooks; the first frame is drawn

click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }
# Rows are 34 high, the first one centred at y = 268 (under the ribbon and the install
# banner of a copy that is not installed); the pointer rests on a row first.
double_click_row() { # row from 1
  local y=$((268 + 34 * ($1 - 1)))
  xdotool mousemove --window "$window" 500 "$y"; sleep 0.4
  xdotool click --repeat 2 --delay 80 1; sleep 0.6
}

# The Wait: its seconds field, its "3" replaced by 1, then Apply.
double_click_row 1
click_at 376 368
xdotool key --delay 80 End BackSpace BackSpace; xdotool type --delay 80 1; sleep 0.3
click_at 626 439
e2e_check "the Wait of 1 s reached state.json" wait_saved '\{"type":"Wait","ms":1000,' 5

# The Key press: Ctrl+A captured and applied, then played into the target with F9.
double_click_row 2
pentilay_capture_ctrl_a_and_play "$window" '"type":"Key","keys":\[(17|162),65\]'
exit "$e2e_failures"
