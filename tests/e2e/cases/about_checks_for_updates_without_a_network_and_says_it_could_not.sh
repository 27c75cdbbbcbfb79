# A user opens About from the ribbon's "Other" tab and clicks "Check for updates". The
# update host is in a reserved domain and there is no network here, so the window says
# that it could not check, the button is usable again, and no page is opened. The
# request fails within a frame or two here, too soon to read "Checking…" on the
# button; the wait for the answer is long, as a slow name lookup may hold it.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
trap 'e2e_stop_programs; pentilay_data_remove' EXIT

pentilay_data_seed '{"settings":{"language_asked":true,"terms_accepted":2},"actions":[]}'
pentilay_open_window || exit 1

failed='Could not check for updates\. Check your internet connection\.'
shows_no() { ! e2e_window_text "$window" | grep -qE -- "$1"; }
e2e_click_text "$window" "Other" 20 || exit 1
e2e_click_text "$window" "About" 10 || exit 1
e2e_check "About shows its update button" e2e_wait_text "$window" 'Check for updates' 10 || exit 1
e2e_check "no answer before the check" shows_no "$failed"
e2e_click_text "$window" "Check for updates" 10 || exit 1

e2e_check "the window says the check failed" e2e_wait_text "$window" "$failed" 120
# Off the button, whose hovered look reads worse.
xdotool mousemove --window "$window" 5 5
e2e_check "the button asks for a check again" e2e_wait_text "$window" 'Check for updates' 10
e2e_check "no page was opened" test -z "$(e2e_prefix_pgrep 'winebrowser|xdg-open')"
exit "$e2e_failures"
