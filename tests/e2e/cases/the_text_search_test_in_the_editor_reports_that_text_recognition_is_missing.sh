# A user adds a "Detect text" action from the ribbon's Detect menu, types the text to
# look for and clicks "Test now": the window gets out of the way while the screen is
# searched, comes back, and the form reports that the search failed, as Wine has no
# Windows text recognition. Everything is found by the words the window shows.
# Without a window manager the minimised window stays mapped on the X display, so the
# case can only see that it is shown, where it was, once the report is there.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

pentilay_data_seed '{"settings":{"language_asked":true,"terms_accepted":2},"actions":[]}'
pentilay_open_window || exit 1
# The window's place and size, which it has again after the search.
placed() { xwininfo -id "$window" | grep -E 'Absolute|Width|Height|Map State' | tr -s ' \n' ' '; }
before=$(placed)

e2e_click_text "$window" "Record and edit" 20 || exit 1
e2e_click_text "$window" "Detect" 10 || exit 1
e2e_click_text "$window" "Detect text" 10 || exit 1
# The empty text field shows its example; a click there gives it the keyboard.
e2e_click_text "$window" "e.g. OK" 10 || exit 1
sleep 0.3
xdotool type --delay 80 "Save"
e2e_check "the field shows the typed text" e2e_wait_text "$window" '^Save$' 10
e2e_click_text "$window" "Test now" 10 || exit 1

e2e_check "the form reports that text recognition is missing" \
  e2e_wait_text "$window" 'Search failed: Windows text recognition is not available' 30
after=$(placed)
echo "--- the window before: $before"
echo "--- and after the search: $after"
e2e_check "the window is shown where it was" test "$after" = "$before"
e2e_check "the window is viewable" grep -q 'Map State: IsViewable' <<<"$after"
e2e_check "the window is among the visible ones" \
  grep -qx "$window" < <(xdotool search --onlyvisible --name '^Pentilay$')
e2e_screenshot "$E2E_OUT/text-search-test.png" # for the reader of a failure
exit "$e2e_failures"
