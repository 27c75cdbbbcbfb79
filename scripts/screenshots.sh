#!/usr/bin/env bash
# Builds Pentilay.exe and the Windows tests, starts the program under Wine on a
# private Xvfb display, and writes PNGs of its screens under build/screenshots/, for
# people to look at (nothing here is compared with a stored picture).
#
#   scripts/screenshots.sh [SCREEN...]     default: every screen below
#
# Each screen is a name and a function that brings it up from the program's window
# with xdotool; the picture is build/screenshots/<name>.png. To add one, write a
# function show_<name> below ("-" in the name becomes "_") and add the name to
# `screens`. Helpers for these functions: click_at X Y (window coordinates), press
# KEYS (xdotool key names) and $window (the X window id). Each screen starts from a
# freshly started program, in the Wine prefix of the end-to-end cases; a function
# seed_<name>, when there is one, writes the program's data folder before the start
# (pentilay_data_seed STATE-JSON), and the folder is removed after the picture.
#
# Two screens are drawn on the real window host by the Windows test binary, which writes
# the pictures itself: "widgets", the gallery of the own widgets in both themes
# (widgets-light.png, widgets-dark.png; tests/win/widget_gallery_test.cpp), and
# "windows", the modal windows in both themes (settings-light.png, shortcuts-dark.png,
# language-, about-, terms-...) and the two first-start screens (language-gate.png with
# its list open, terms-gate.png; tests/win/app_windows_test.cpp).
set -uo pipefail # not -e: the harness's helpers run commands that may fail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

screens=(main-window widgets windows)

show_main_window() { :; } # the window as it opens

# The ribbon's tabs, with a short macro and three recent files; the tabs are 32 high
# under the 32-high title bar.
screens+=(ribbon-recent-menu ribbon-add-action-menu ribbon-playback ribbon-other)
seed_ribbon() {
  pentilay_data_seed '{"settings":{"language_asked":true,"terms_accepted":2,"recent":[
    "C:\\Users\\someone\\Documents\\weekly report.ptl",
    "C:\\Users\\someone\\Documents\\log in.ptl",
    "C:\\Users\\someone\\Desktop\\fill the form.json"]},"actions":[
    {"type":"Click","button":"Left","mode":"Click","pos":[640,360],"hold_ms":0},
    {"type":"Wait","ms":750},
    {"type":"Key","keys":[13],"mode":"Tap","hold_ms":0}]}'
}
seed_ribbon_recent_menu() { seed_ribbon; }
show_ribbon_recent_menu() { click_at 38 48; click_at 330 100; xdotool mousemove --window "$window" 400 190; sleep 0.3; }
seed_ribbon_add_action_menu() { seed_ribbon; }
show_ribbon_add_action_menu() { click_at 270 100; xdotool mousemove --window "$window" 300 216; sleep 0.3; }
seed_ribbon_playback() { seed_ribbon; }
show_ribbon_playback() { click_at 230 48; }
seed_ribbon_other() { seed_ribbon; }
show_ribbon_other() { click_at 320 48; }

# ---------------------------------------------------------------------------------------

out=$build/screenshots
mkdir -p "$out"
export E2E_OUT=$build/screenshots/log
rm -rf "$E2E_OUT" && mkdir -p "$E2E_OUT"
source "$root/tests/e2e/lib.sh"
trap e2e_cleanup EXIT INT TERM
export PENTILAY_TESTS_EXE=$build/windows/tests/pentilay_tests.exe

"$root/scripts/setup.sh" "$build" || exit 1
echo "screenshots: building Pentilay.exe and the Windows tests"
build_windows -DPENTILAY_TESTS=ON || exit 1
exe=$build/windows/src/Pentilay.exe

e2e_start_display || exit 1
e2e_start_prefix "$build/windows/wineprefix" || exit 1
source "$root/tests/e2e/program_lib.sh" # the data folder's helpers

click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
press() { xdotool key --window "$window" "$@"; sleep 0.3; }

# Waits until two pictures of the window in a row are the same: the frame has settled.
shoot() { # name
  local file=$out/$1.png previous=$E2E_OUT/previous.png i
  import -window "$window" "$previous"
  for i in $(seq 1 20); do
    sleep 0.2
    import -window "$window" "$file"
    cmp -s "$file" "$previous" && break
    cp "$file" "$previous"
  done
  echo "screenshots: $file"
}

wanted=("$@")
[ ${#wanted[@]} -eq 0 ] && wanted=("${screens[@]}")

for name in "${wanted[@]}"; do
  case $name in
    widgets) tests='WidgetGallery.*' ;;
    windows) tests='AppWindowsTest.EveryWindow*:AppWindowsTest.TheFirstStartScreens*' ;;
    *) tests= ;;
  esac
  if [ -n "$tests" ]; then
    PENTILAY_SCREENSHOTS=$(windows_path "$out") wine "$build/windows/tests/pentilay_tests.exe" \
      --gtest_filter="$tests" >"$E2E_OUT/$name.log" 2>&1 || { tail -n 20 "$E2E_OUT/$name.log"; exit 1; }
    echo "screenshots: the pictures of \"$name\" in $out"
    continue
  fi
  seed=seed_${name//-/_}
  declare -F "$seed" >/dev/null && "$seed"
  e2e_start pentilay "$exe"
  window=$(e2e_wait_window Pentilay 30) || { echo "screenshots: no window titled Pentilay appeared"; exit 1; }
  e2e_focus "$window"
  "show_${name//-/_}"
  shoot "$name"
  e2e_stop_programs
  declare -F "$seed" >/dev/null && pentilay_data_remove
done
