# With the prefix's fonts, a window drawn through the window host shows Latin text, the
# window's symbols, Cyrillic and CJK text in every font family: the sample program finds
# a glyph for every character, and its lines are drawn. The screenshot fonts.png is for
# people to look at.
source "$(dirname "$0")/../lib.sh"
trap e2e_stop_programs EXIT
programs=$(dirname "$PENTILAY_TESTS_EXE")/e2e/programs

e2e_start sample "$programs/font_sample.exe"
window=$(e2e_wait_window "Font sample" 20) || { e2e_log "no window titled Font sample appeared"; exit 1; }
for _ in $(seq 1 200); do grep -q '^missing:' "$E2E_OUT/sample.out" 2>/dev/null && break; sleep 0.1; done
e2e_check "every sample character has a glyph ($(cat "$E2E_OUT/sample.out"))" grep -q '^missing: none' "$E2E_OUT/sample.out"

sleep 0.5 # the frame after the report is on the screen
shot=$E2E_OUT/fonts.png
import -window "$window" "$shot"
# The ten sample lines are drawn: the left part of the window, averaged across, has at
# least ten bands of rows brighter than the background.
bands=$(convert "$shot" -crop 300x300+4+4 +repage -colorspace gray -scale '1x300!' -depth 8 txt:- |
  awk -F'[(),: ]+' 'NR == 2 { background = $4 } NR > 1 { text = ($4 > background + 2); if (text && !before) n++; before = text } END { print n + 0 }')
e2e_check "the sample lines are drawn ($bands bands of text)" test "$bands" -ge 10

e2e_focus "$window"
xdotool key alt+F4
code=$(e2e_wait_exit sample 15) || { e2e_log "font_sample.exe did not end after its window was closed"; exit 1; }
e2e_check "exit code is 0 (got $code)" test "$code" = 0
exit "$e2e_failures"
