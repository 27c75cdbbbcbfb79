# A change reaches state.json within about 2 s without anything else happening in
# Pentilay's window: F8, two clicks into a window of another program, F8. Closing the
# window (closing to the notification area off) then saves and ends the program with
# code 0.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

pentilay_data_seed '{"settings":{"close_to_tray":false,"language_asked":true,"terms_accepted":2},"actions":[]}'
start_target recording || exit 1
e2e_start pentilay "$PENTILAY_EXE"
e2e_wait_window Pentilay 30 >/dev/null || { e2e_log "no window titled Pentilay appeared"; exit 1; }
e2e_focus "$target_window"
xdotool mousemove 150 150 click 1 # the target becomes Wine's active window too
sleep 1                            # the hook thread installs its hooks

clicks_saved() { grep -o '"type":"Click"' "$pentilay_data/state.json" 2>/dev/null | wc -l; }
record_two_clicks
stopped=$(date +%s%N)
saved=""
for _ in $(seq 1 60); do
  if [ "$(clicks_saved)" -ge 2 ]; then saved=$(date +%s%N); break; fi
  sleep 0.1
done
e2e_check "the recorded clicks reached state.json" test -n "$saved"
if [ -n "$saved" ]; then
  ms=$(((saved - stopped) / 1000000))
  echo "   saved ${ms} ms after the recording stopped"
  e2e_check "within about 2 s (${ms} ms)" test "$ms" -le 2500
fi

wine "$programs/close_window.exe" Pentilay
e2e_check "Pentilay's window was there to close" test $? = 0
code=$(e2e_wait_exit pentilay 15) || { e2e_log "Pentilay.exe did not end when its window closed"; exit 1; }
e2e_check "it ended with code 0 (got $code)" test "$code" = 0
e2e_check "the state it saved holds the clicks" test "$(clicks_saved)" -ge 2
exit "$e2e_failures"
