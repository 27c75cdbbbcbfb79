# What the cases that run Pentilay.exe itself share, on top of lib.sh: its data folder
# in the Wine prefix, the helper programs, and a target window of another program
# whose log shows what reached it.
#
#   programs                          the folder of the helper programs
#   pentilay_data                     Pentilay's data folder (%APPDATA%\Pentilay)
#   pentilay_data_seed [STATE-JSON]   an empty data folder, with that state.json when given
#   pentilay_quit_event               sets "Local\PentilayQuit" from another process
#   pentilay_open_window [SECS]       starts Pentilay.exe, waits for its window (sets
#                                     window) and gives it the focus
#   start_target NAME                 playback_target.exe, logging to $target_log;
#                                     sets target_window
#   target_lines                      the number of lines logged so far
#   record_two_clicks                 F8, two clicks where the target stands, F8
#   target_seen_since MARK LINE SECS  waits for LINE after the first MARK lines
#   pentilay_primary_button WINDOW [FROM-Y]
#                                     the primary button (white on the accent colour) on
#                                     the window's picture, below FROM-Y when given:
#                                     X Y WIDTH HEIGHT
#   pentilay_settled_primary_button WINDOW [FROM-Y]
#                                     the same once it stands still, not hovered
#   pentilay_capture_ctrl_a_and_play WINDOW SAVED-ERE
#                                     in the Key form open on WINDOW: Ctrl+A captured
#                                     and applied (the saved actions then match
#                                     SAVED-ERE), then F9 with the target in front;
#                                     checks that it saw Ctrl, then A, about a second
#                                     after F9 (a Wait of 1 s comes first)
#
# A case removes the data folder again at its end: trap 'e2e_stop_programs; pentilay_data_remove' EXIT

programs=$(dirname "$PENTILAY_TESTS_EXE")/e2e/programs
pentilay_data=$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Pentilay
own_input_marker=extra=50544c59

pentilay_data_seed() {
  rm -rf "$pentilay_data" && mkdir -p "$pentilay_data"
  [ $# -eq 0 ] || printf '%s' "$1" >"$pentilay_data/state.json"
}
pentilay_data_remove() { rm -rf "$pentilay_data"; }
# The saved state's action list, and a wait of up to SECONDS for it to match PATTERN.
saved_actions() { grep -o '"actions":.*' "$pentilay_data/state.json" 2>/dev/null; }
wait_saved() { # PATTERN SECONDS
  local i
  for i in $(seq 1 $(($2 * 10))); do
    saved_actions | grep -qE "$1" && return 0
    sleep 0.1
  done
  return 1
}

pentilay_quit_event() { wine "$programs/set_event.exe" 'Local\PentilayQuit'; }

pentilay_open_window() {
  e2e_start pentilay "$PENTILAY_EXE"
  window=$(e2e_wait_window Pentilay "${1:-30}") || { e2e_log "no window titled Pentilay appeared"; return 1; }
  e2e_focus "$window"
}

start_target() {
  target_log=$E2E_OUT/$1-target.log
  rm -f "$target_log"
  e2e_start target "$programs/playback_target.exe" "$(windows_path "$target_log")"
  target_window=$(e2e_wait_window "Pentilay playback target" 20) || { e2e_log "the target window did not appear"; return 1; }
}
target_lines() { wc -l <"$target_log"; }
record_two_clicks() {
  xdotool key F8
  sleep 0.5
  xdotool mousemove 120 140 click 1
  sleep 0.3
  xdotool mousemove 160 130 click 1
  sleep 0.3
  xdotool key F8
}
target_seen_since() {
  local i
  for i in $(seq 1 $(($3 * 10))); do
    tail -n +"$(($1 + 1))" "$target_log" | grep -qx -- "$2" && return 0
    sleep 0.1
  done
  return 1
}

# "X Y WIDTH HEIGHT" of the primary button on WINDOW's picture, found by the default
# accent colour, its fill: the rows that hold at least 60 accent pixels (icons in the
# accent colour are smaller), then the accent pixels' extent across them. A picture in
# the accent colour above the button (a sound's outline) is left out by FROM-Y.
pentilay_accent='#0067C0'
pentilay_primary_button() {
  local window=$1 from=${2:-0} shot=$E2E_OUT/primary-button.png mask=$E2E_OUT/primary-button-accent.png
  local width height top bottom box
  import -window "$window" "$shot" || return 1
  read -r width height < <(identify -format '%w %h' "$shot")
  convert "$shot" -alpha off -fill black +opaque "$pentilay_accent" -fill white -opaque "$pentilay_accent" \
    -colorspace gray "$mask"
  read -r top bottom < <(convert "$mask" -scale "1x${height}!" -depth 16 txt:- | awk -F'[,:() ]+' -v width="$width" -v from="$from" '
    NR > 1 && $2 >= from && $3 * width / 65535 >= 60 { if (top == "") top = $2; bottom = $2 }
    END { if (top != "") print top, bottom }')
  [ -n "$top" ] || return 1
  box=$(convert "$mask" -crop "${width}x$((bottom - top + 1))+0+${top}" +repage -format '%@' info:)
  # WxH+X+Y of the accent pixels in the rows from `top`
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  echo "${BASH_REMATCH[3]} $top ${BASH_REMATCH[1]} $((bottom - top + 1))"
}
# The same, once it is found and stands still (the window has settled), with the
# pointer off it so that it is not hovered; up to 10 s.
pentilay_settled_primary_button() {
  local window=$1 from=${2:-0} i found previous=
  for i in $(seq 1 50); do
    xdotool mousemove --window "$window" 5 5
    found=$(pentilay_primary_button "$window" "$from") && [ "$found" = "$previous" ] && { echo "$found"; return 0; }
    previous=$found
    sleep 0.2
  done
  return 1
}

# The Key form's capture button stands at the top of the form, which is centred in the
# 1100 x 700 window; Enter applies while no field has the focus. The target is clicked
# as well as focused so that it becomes Wine's active window too. A arrives after the
# player's 250 ms start and the Wait's second.
pentilay_capture_ctrl_a_and_play() {
  local window=$1 saved=$2 mark pressed seen first_key ms
  e2e_click_text "$window" "Click here, then press the key" 10 && sleep 0.4 || return 1
  xdotool key ctrl+a
  sleep 0.5
  xdotool key Return
  e2e_check "the Key press Ctrl+A reached state.json" wait_saved "$saved" 5
  echo "--- the saved macro"; saved_actions

  e2e_focus "$target_window"
  xdotool mousemove 150 150 click 1
  sleep 0.5
  mark=$(target_lines)
  xdotool key F9
  pressed=$(date +%s%N)
  e2e_check "the target saw A pressed" target_seen_since "$mark" "key-down 65 $own_input_marker" 8
  seen=$(date +%s%N)
  echo "--- what the target saw"; tail -n +"$((mark + 1))" "$target_log"
  first_key=$(tail -n +"$((mark + 1))" "$target_log" | grep -m1 -oE '^key-down (17|65) ')
  e2e_check "Ctrl came before A (first: $first_key)" test "$first_key" = "key-down 17 "
  ms=$(((seen - pressed) / 1000000))
  echo "   A arrived ${ms} ms after F9"
  e2e_check "after the wait (${ms} ms)" test "$ms" -ge 1000
  e2e_check "about a second after F9 (${ms} ms)" test "$ms" -le 3000
}
