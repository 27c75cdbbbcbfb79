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
# language-, about-, terms-, key-macros-...) and the two first-start screens (language-gate.png with
# its list open, terms-gate.png; tests/win/app_windows_test.cpp). "editor" is the action
# editor with each form that a new action opens, in both themes (editor-key.png,
# editor-key-dark.png, ...; tests/win/action_editor_window_test.cpp).
set -uo pipefail # not -e: the harness's helpers run commands that may fail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

screens=(main-window main-window-macro main-window-drag main-window-menu main-window-dark main-window-german widgets
  windows editor)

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

# A macro of every kind of action, with a loop block; the settings' JSON members
# beyond the first-start ones may be given.
seed_macro() { # [SETTINGS-MEMBERS]
  local picture=iVBORw0KGgoAAAANSUhEUgAAAGAAAAAgCAYAAADtwH1UAAAAV0lEQVR42u3RQQ0AIAwEwYrEA87QgTNI8ADHY5psBdxUtbEU7Lw+lQgAAAAAAAAwBgAAAgBAAAAIAIAX/XYAAAAAAEAAAAgAAAEAIAAABACAAADQXQDF2tHEpZvMc06sAAAAAElFTkSuQmCC
  pentilay_data_seed '{"settings":{"language_asked":true,"terms_accepted":2'"${1:+,$1}"'},"actions":[
    {"type":"Comment","text":"Export the weekly report as PDF"},
    {"type":"Run","path":"C:\\Program Files\\Reports\\reports.exe","args":"--open weekly.rpt"},
    {"type":"Wait","ms":2000,"random_ms":500},
    {"type":"Image","png":"'"$picture"'","w":96,"h":32,"threshold":0.9,"timeout_ms":10000,"on_found":"Click","offset":[0,4],"on_fail":"Stop"},
    {"type":"LoopStart","count":3},
    {"type":"Click","button":"Left","mode":"Click","pos":[640,360],"hold_ms":0},
    {"type":"Key","keys":[17,83],"mode":"Tap","hold_ms":0},
    {"type":"Text","text":"Weekly report\nfinal version","delay_ms":20},
    {"type":"Scroll","amount":-3},
    {"type":"Wait","ms":750},
    {"type":"LoopEnd"},
    {"type":"FindText","text":"Export finished","timeout_ms":30000,"on_found":"Nothing","offset":[0,0],"on_fail":"Continue"},
    {"type":"Path","points":[[400,300,0],[520,310,120],[700,340,260]]},
    {"type":"Move","x":1200,"y":80,"duration_ms":300},
    {"type":"Click","button":"Right","mode":"Click","pos":[1200,80],"hold_ms":0},
    {"type":"Sound","source":"Computer","level":0.2,"timeout_ms":5000,"on_fail":"Continue"},
    {"type":"Key","keys":[13],"mode":"Tap","hold_ms":0}]}'
}
# The sixth row selected (the pointer rests on it first: a click at once after the
# window appears may come before its first frame), the pointer over the 13th.
select_sixth_row() {
  xdotool mousemove --window "$window" 500 408; sleep 0.5; click_at 500 408
  xdotool mousemove --window "$window" 700 660; sleep 0.3
}
seed_main_window_macro() { seed_macro; }
show_main_window_macro() { select_sixth_row; }
# The third row dragged onto the eighth, the button still held: the ghost and the drop line.
seed_main_window_drag() { seed_macro; }
show_main_window_drag() {
  local y
  xdotool mousemove --window "$window" 400 306; sleep 0.5
  xdotool mousedown 1; sleep 0.2
  for y in 320 360 400 440 470 480; do xdotool mousemove --window "$window" 420 "$y"; sleep 0.1; done
  sleep 0.3
}
# The context menu of the fourth row, the pointer on its "Duplicate".
seed_main_window_menu() { seed_macro; }
show_main_window_menu() {
  xdotool mousemove --window "$window" 400 340; sleep 0.5
  xdotool click 3; sleep 0.3
  xdotool mousemove --window "$window" 440 378; sleep 0.3
}
# The same macro in the dark theme.
seed_main_window_dark() { seed_macro '"theme_bg":[32,32,32]'; }
show_main_window_dark() { select_sixth_row; }
# The same macro in German, whose words are long.
seed_main_window_german() { seed_macro '"language":"de"'; }
show_main_window_german() { select_sixth_row; }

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

# Waits until two pictures of the window in a row are the same and drawn: the frame has settled.
shoot() { # name
  local file=$out/$1.png previous=$E2E_OUT/previous.png i
  import -window "$window" "$previous"
  for i in $(seq 1 20); do
    sleep 0.2
    import -window "$window" "$file"
    # A window not drawn yet is one colour; two of those in a row are not a settled frame.
    cmp -s "$file" "$previous" && [ "$(identify -format %k "$file" 2>/dev/null)" != 1 ] && break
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
    editor) tests='ActionEditorWindowTest.EachFormOpensInTheRealWindow' ;;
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
