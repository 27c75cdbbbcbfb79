# A user opens the Settings from the ribbon's "Other" tab and ticks "Launch at
# startup": the user's Run key gets the value Pentilay, the quoted program path and
# --minimized, and the box shows the tick; unticking it removes the value again.
# The tab and the button are found by their words; the settings window is centred in
# the 1100 x 700 window, its last box "Launch at startup" at 316,463 (the settings
# picture of scripts/screenshots.sh shows it).
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../program_lib.sh"
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
remove_run_value() { wine reg delete "$run_key" /v Pentilay /f >/dev/null 2>&1; }
trap 'e2e_stop_programs; remove_run_value; wineserver -w; pentilay_data_remove' EXIT

# The prefix is shared by the run's cases: no value from before.
remove_run_value
pentilay_data_seed '{"settings":{"language_asked":true,"terms_accepted":2}}'
pentilay_open_window || exit 1
sleep 1 # the first frames are drawn

click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }
box_x=316 box_y=463
# On the window's picture, once the pointer is off the box: the colour inside the box,
# and that of the table far from the settings window, which a modal window dims.
box_colour() {
  xdotool mousemove --window "$window" 5 5; sleep 0.2
  import -window "$window" "$E2E_OUT/settings.png" 2>/dev/null &&
    convert "$E2E_OUT/settings.png" -format "%[pixel:p{$((box_x - 6)),$((box_y - 5))}] %[pixel:p{60,600}]" info:
}
wait_box() { # COLOUR-PATTERN SECONDS
  local i colour
  for i in $(seq 1 $(($2 * 5))); do
    colour=$(box_colour)
    [[ $colour =~ $1\ $dimmed ]] && return 0
    sleep 0.2
  done
  e2e_log "the box and the table behind are $colour"
  return 1
}
ticked='^srgb\(0,103,192\)' # the accent colour fills a ticked box
unticked='^srgb\(25[0-5],25[0-5],25[0-5]\)'
dimmed='srgb\(1[0-9]{2},1[0-9]{2},1[0-9]{2}\)$'
run_value() { wine reg query "$run_key" /v Pentilay 2>/dev/null | tr -d '\r' | grep REG_SZ; }
wait_run_value() { # present|absent SECONDS
  local i
  for i in $(seq 1 "$2"); do
    if run_value >/dev/null; then [ "$1" = present ] && return 0; else [ "$1" = absent ] && return 0; fi
    sleep 1
  done
  return 1
}

e2e_click_text "$window" Other 20 && sleep 0.4 || exit 1
e2e_click_text "$window" Settings 10 && sleep 0.4 || exit 1
e2e_check "the settings window shows Launch at startup unticked" wait_box "$unticked" 10 || exit 1

click_at "$box_x" "$box_y"
e2e_check "the box shows the tick" wait_box "$ticked" 5
e2e_check "the Run value was written" wait_run_value present 10
echo "--- the Run value"; run_value
expected="\"$(windows_path "$PENTILAY_EXE")\" --minimized"
value=$(run_value | sed -E 's/^ *Pentilay +REG_SZ +//')
e2e_check "the Run value is the quoted program and --minimized ($value)" test "$value" = "$expected"

click_at "$box_x" "$box_y"
e2e_check "the box shows no tick" wait_box "$unticked" 5
e2e_check "the Run value was removed" wait_run_value absent 10
exit "$e2e_failures"
