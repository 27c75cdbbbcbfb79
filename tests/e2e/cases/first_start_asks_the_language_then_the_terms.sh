# A first start (no state file) shows the language screen: a language picked from its
# list is installed and made current at once, Continue brings the terms screen, and
# Accept lets the program be used; state.json then holds the language, that it was
# asked, and the accepted terms. The buttons are found on the window's picture by the
# accent colour of the primary button; the list opens under its box.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

accent='#0067C0' # the default accent colour: the primary button's fill
shot=$E2E_OUT/first-start.png mask=$E2E_OUT/first-start-accent.png

# "X Y WIDTH HEIGHT" of the primary button in the window's picture: the rows that hold at
# least 60 accent pixels (icons in the accent colour are smaller), then the accent
# pixels' extent across them.
primary_button() {
  local width height top bottom box
  import -window "$window" "$shot" || return 1
  read -r width height < <(identify -format '%w %h' "$shot")
  convert "$shot" -alpha off -fill black +opaque "$accent" -fill white -opaque "$accent" -colorspace gray "$mask"
  read -r top bottom < <(convert "$mask" -scale "1x${height}!" -depth 16 txt:- | awk -F'[,:() ]+' -v width="$width" '
    NR > 1 && $3 * width / 65535 >= 60 { if (top == "") top = $2; bottom = $2 }
    END { if (top != "") print top, bottom }')
  [ -n "$top" ] || return 1
  box=$(convert "$mask" -crop "${width}x$((bottom - top + 1))+0+${top}" +repage -format '%@' info:)
  # WxH+X+Y of the accent pixels in the rows from `top`
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  echo "${BASH_REMATCH[3]} $top ${BASH_REMATCH[1]} $((bottom - top + 1))"
}
no_primary_button() { ! primary_button >/dev/null; }
# Waits until the primary button is found and stands still (the window has settled).
settled_primary_button() {
  local i found previous=
  for i in $(seq 1 50); do
    xdotool mousemove --window "$window" 5 5 # no hover on the button
    found=$(primary_button) && [ "$found" = "$previous" ] && { echo "$found"; return 0; }
    previous=$found
    sleep 0.2
  done
  return 1
}
click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
wait_for() { # SECONDS COMMAND...
  local seconds=$1 i; shift
  for i in $(seq 1 $((seconds * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
}
saved() { grep -q "$1" "$pentilay_data/state.json" 2>/dev/null; }

pentilay_data_seed
e2e_start pentilay "$PENTILAY_EXE"
window=$(e2e_wait_window Pentilay 30) || { e2e_log "no window titled Pentilay appeared"; exit 1; }
e2e_focus "$window"

read -r x y w h < <(settled_primary_button) || { e2e_log "the language screen's Continue was not found"; exit 1; }
# The list's box, 27 points high, ends at Continue's right edge and 19 points above it.
click_at $((x + w - 150)) $((y - 32))
sleep 0.5
# The list under the box (which ends 19 points above Continue): English, Bahasa
# Indonesia, Čeština, ... one row of 19 points each; the second row's middle.
click_at $((x + w - 150)) $((y - 19 + 19 + 9))
e2e_check "the picked language's pack was installed at once" \
  wait_for 10 test -f "$pentilay_data/languages/id.json"

read -r x y w h < <(settled_primary_button) || { e2e_log "Continue was not found after the pick"; exit 1; }
click_at $((x + w / 2)) $((y + h / 2))
sleep 0.5
read -r x2 y2 w2 h2 < <(settled_primary_button) || { e2e_log "the terms screen's Accept was not found"; exit 1; }
e2e_check "a new screen with its own primary button followed" test "$x2 $y2" != "$x $y"
click_at $((x2 + w2 / 2)) $((y2 + h2 / 2))

e2e_check "state.json holds the accepted terms" wait_for 10 saved '"terms_accepted":2'
e2e_check "and the language asked" saved '"language_asked":true'
e2e_check "and the picked language" saved '"language":"id"'
xdotool mousemove --window "$window" 5 5
sleep 0.5
e2e_check "no primary button is left on the window" no_primary_button

pentilay_quit_event
code=$(e2e_wait_exit pentilay 15) || { e2e_log "Pentilay.exe did not end on the Quit event"; exit 1; }
e2e_check "it ended with code 0 (got $code)" test "$code" = 0
exit "$e2e_failures"
