# With the language asked and the terms not yet accepted, the terms screen is shown;
# Accept lets the window through. A recording (F8, clicks into another program's
# window, F8) then is one step: Ctrl+Z in Pentilay's window takes all of it away and
# Ctrl+Y brings it back, as the saved state shows.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

pentilay_data_seed '{"settings":{"close_to_tray":false,"language_asked":true},"actions":[]}'
start_target undo || exit 1
pentilay_open_window || exit 1
read -r x y w h < <(pentilay_settled_primary_button "$window") || { e2e_log "no terms screen appeared"; exit 1; }
xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2)) click 1
accepted() { grep -q '"terms_accepted":2' "$pentilay_data/state.json" 2>/dev/null; }
for _ in $(seq 1 40); do accepted && break; sleep 0.1; done
e2e_check "Accept is saved" accepted

clicks_saved() { grep -o '"type":"Click"' "$pentilay_data/state.json" 2>/dev/null | wc -l; }
wait_for_clicks() { # TEST COUNT: waits up to 4 s for the saved state's clicks to pass the test
  local _i
  for _i in $(seq 1 40); do
    [ "$(clicks_saved)" "$1" "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
e2e_focus "$target_window"
xdotool mousemove 150 150 click 1
sleep 1 # the hook thread installs its hooks
xdotool key F8
sleep 0.5
for at in "120 140" "160 130" "140 170"; do
  xdotool mousemove $at click 1
  sleep 0.3
done
xdotool key F8
e2e_check "the recorded clicks are saved" wait_for_clicks -ge 3
recorded=$(clicks_saved)

e2e_focus "$window"
# A click in the action table (it selects a row) makes it Wine's active window too.
xdotool mousemove --window "$window" 550 450 click 1
sleep 0.3
xdotool key ctrl+z
e2e_check "one Ctrl+Z takes the whole recording away" wait_for_clicks -eq 0
e2e_check "and leaves the list empty" grep -q '"actions":\[\]' "$pentilay_data/state.json"
xdotool key ctrl+y
e2e_check "Ctrl+Y brings all $recorded clicks back" wait_for_clicks -eq "$recorded"

xdotool key alt+F4
code=$(e2e_wait_exit pentilay 15) || { e2e_log "Pentilay.exe did not end when its window closed"; exit 1; }
e2e_check "it ended with code 0 (got $code)" test "$code" = 0
exit "$e2e_failures"
