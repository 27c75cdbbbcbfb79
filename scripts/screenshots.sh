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
# freshly started program, in the Wine prefix of the end-to-end cases, with the
# state.json given for it in `screen_state` (none: a first start).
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
declare -A screen_state=(
  [main-window]='{"settings":{"language_asked":true,"terms_accepted":2}}'
)

show_main_window() { :; } # the window as it opens

# ---------------------------------------------------------------------------------------

out=$build/screenshots
mkdir -p "$out"
export E2E_OUT=$build/screenshots/log
rm -rf "$E2E_OUT" && mkdir -p "$E2E_OUT"
source "$root/tests/e2e/lib.sh"
trap e2e_cleanup EXIT INT TERM

"$root/scripts/setup.sh" "$build" || exit 1
echo "screenshots: building Pentilay.exe and the Windows tests"
build_windows -DPENTILAY_TESTS=ON || exit 1
exe=$build/windows/src/Pentilay.exe

e2e_start_display || exit 1
e2e_start_prefix "$build/windows/wineprefix" || exit 1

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
  data=$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Pentilay
  rm -rf "$data" && mkdir -p "$data"
  [ -n "${screen_state[$name]:-}" ] && printf '%s' "${screen_state[$name]}" >"$data/state.json"
  e2e_start pentilay "$exe"
  window=$(e2e_wait_window Pentilay 30) || { echo "screenshots: no window titled Pentilay appeared"; exit 1; }
  e2e_focus "$window"
  "show_${name//-/_}"
  shoot "$name"
  e2e_stop_programs
  rm -rf "$data"
done
