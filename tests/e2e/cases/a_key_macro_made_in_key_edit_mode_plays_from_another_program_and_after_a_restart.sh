# A key macro made from the window as a user makes one: in "Key macros" (Other tab)
# F6 is picked from the keyboard, "Create a macro for this key" opens its macro in the
# main window, F8 records two clicks into a window of another program, "Apply" stores
# it. F6 pressed with that window in front then plays the clicks there (F6 itself is
# swallowed: pass-through is off), the user's own macro is back in the main window, and
# after closing and starting Pentilay again F6 still plays them.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

# The user's own macro: one wait, which must come back after Apply.
pentilay_data_seed '{"settings":{"close_to_tray":false,"language_asked":true,"terms_accepted":2},"actions":[{"type":"Wait","ms":1234}]}'
start_target key-macro || exit 1
e2e_start pentilay "$PENTILAY_EXE"
window=$(e2e_wait_window Pentilay 30) || { e2e_log "no window titled Pentilay appeared"; exit 1; }
sleep 1 # its first frames, and the hook thread's hooks
read -r wx wy <<<"$(xdotool getwindowgeometry "$window" | sed -nE 's/.*Position: ([0-9-]+),([0-9-]+).*/\1 \2/p')"
click_in_window() { xdotool mousemove $((wx + $1)) $((wy + $2)); sleep 0.2; xdotool click 1; sleep 0.4; }

# The centre of the largest area painted exactly in COLOUR on the screen: the
# program's green buttons (#22A046) are the largest green there.
colour_centre() { # colour
  local shot=$E2E_OUT/key-macro-screen.png
  e2e_screenshot "$shot" || return 1
  convert "$shot" -fill black +opaque "$1" -fill white -opaque "$1" \
    -define connected-components:verbose=true -connected-components 8 null: 2>/dev/null |
    awk '/srgb\(255,255,255\)|gray\(255\)/ { if ($4 > best) { best = $4; centre = $3 } }
         END { if (best == 0) exit 1; split(centre, c, ","); printf "%d %d\n", c[1], c[2] }'
}
click_colour() { # colour what
  local x y
  read -r x y <<<"$(colour_centre "$1")" || { e2e_log "nothing painted $1 for $2"; return 1; }
  [ -n "$x" ] || { e2e_log "nothing painted $1 for $2"; return 1; }
  xdotool mousemove "$x" "$y"; sleep 0.2; xdotool click 1; sleep 0.5
}
state_has_key_macro() { grep -q '"keys":\[117\]' "$pentilay_data/state.json" 2>/dev/null; }
# While a key's macro is open, the own macro waits in "key_edit"; after Apply it is the
# main list again.
state_in_key_edit() { grep -q '"key_edit"' "$pentilay_data/state.json" 2>/dev/null; }
state_own_macro_back() { ! state_in_key_edit && grep -q '"ms":1234' "$pentilay_data/state.json"; }
wait_for() { # seconds command...
  local seconds=$1 i; shift
  for i in $(seq 1 $((seconds * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
}

echo "--- Key macros: F6, Create a macro for this key"
e2e_focus "$window"
click_in_window 320 48  # the Other tab, under the 32-high title bar
click_in_window 124 100 # its "Key macros" button
xdotool keydown F6; sleep 1; xdotool keyup F6; sleep 0.3 # picked from the keyboard
click_colour '#22A046' "Create a macro for this key" || exit 1
e2e_check "the key's macro is open in the main window (state.json holds the key edit)" wait_for 5 state_in_key_edit

echo "--- F8, two clicks into the other program, F8"
e2e_focus "$target_window"
xdotool mousemove 150 150 click 1 # the target becomes Wine's active window too
sleep 0.5
record_two_clicks
sleep 0.5

echo "--- Apply"
e2e_focus "$window"
click_colour '#22A046' "Apply" || exit 1
e2e_check "the key macro reached state.json" wait_for 5 state_has_key_macro
e2e_check "the own macro is back in the main window" wait_for 5 state_own_macro_back

played_from_target() {
  local mark
  e2e_focus "$target_window"
  xdotool mousemove 300 300 click 1 # away from where the macro clicks
  sleep 0.5
  mark=$(target_lines)
  xdotool key F6
  target_seen_since "$mark" "left-down 120 140 $own_input_marker" 10 &&
    target_seen_since "$mark" "left-down 160 130 $own_input_marker" 10 || return 1
  sleep 0.3
  ! tail -n +"$((mark + 1))" "$target_log" | grep -qE '^key-(down|up) 117 '
}
echo "--- F6 from the other program"
e2e_check "F6 played the two clicks into the window in front, and was swallowed" played_from_target

echo "--- closed and started again"
wine "$programs/close_window.exe" Pentilay
code=$(e2e_wait_exit pentilay 15) || { e2e_log "Pentilay.exe did not end when its window closed"; exit 1; }
e2e_check "it ended with code 0 (got $code)" test "$code" = 0
e2e_start pentilay "$PENTILAY_EXE"
e2e_wait_window Pentilay 30 >/dev/null || { e2e_log "Pentilay did not start again"; exit 1; }
sleep 1
e2e_check "after the restart F6 still plays the clicks" played_from_target
echo "--- what the target saw"; cat "$target_log"
exit "$e2e_failures"
