# A first start (no state file) shows the language screen: a language picked from its
# list is installed and made current at once, Continue brings the terms screen, and
# Accept lets the program be used; state.json then holds the language, that it was
# asked, and the accepted terms. The buttons are found on the window's picture by the
# accent colour of the primary button; the list opens under its box.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

no_primary_button() { ! pentilay_primary_button "$window" >/dev/null; }
click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
wait_for() { # SECONDS COMMAND...
  local seconds=$1 i; shift
  for i in $(seq 1 $((seconds * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
}
saved() { grep -q "$1" "$pentilay_data/state.json" 2>/dev/null; }

pentilay_data_seed
pentilay_open_window || exit 1

read -r x y w h < <(pentilay_settled_primary_button "$window") || { e2e_log "the language screen's Continue was not found"; exit 1; }
# The list's box, 27 points high, ends at Continue's right edge and 19 points above it.
click_at $((x + w - 150)) $((y - 32))
sleep 0.5
# The list under the box (which ends 19 points above Continue): English, Bahasa
# Indonesia, Čeština, ... one row of 19 points each; the second row's middle.
click_at $((x + w - 150)) $((y - 19 + 19 + 9))
e2e_check "the picked language's pack was installed at once" \
  wait_for 10 test -f "$pentilay_data/languages/id.json"

read -r x y w h < <(pentilay_settled_primary_button "$window") || { e2e_log "Continue was not found after the pick"; exit 1; }
click_at $((x + w / 2)) $((y + h / 2))
sleep 0.5
read -r x2 y2 w2 h2 < <(pentilay_settled_primary_button "$window") || { e2e_log "the terms screen's Accept was not found"; exit 1; }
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
