# At 144 DPI, in a Wine prefix of the case's own (a copy of the run's, with LogPixels
# 144) on a display large enough for 1.5 times the window: Pentilay.exe opens at
# 1650 x 1050 pixels, and the Windows tests that hold at any DPI or need a high one pass
# there (sizes in points and pixels, a click where the user sees a button, the widget
# gallery's pixels). The gallery's widgets-light.png and widgets-dark.png and
# main-window.png at 144 DPI are written under $E2E_OUT/144-dpi for people to look at.
source "$(dirname "$0")/../lib.sh"
shots=$E2E_OUT/144-dpi
own_prefix=$E2E_OUT/prefix-144-dpi
finish() {
  e2e_cleanup
  rm -rf "$own_prefix"
}
trap finish EXIT
mkdir -p "$shots"

e2e_start_display 2400x1500 || exit 1
rm -rf "$own_prefix"
cp -a "$WINEPREFIX" "$own_prefix" || exit 1
export WINEPREFIX=$own_prefix
# Not what other cases left; closing the window ends the program.
data="$WINEPREFIX/drive_c/users/$(whoami)/AppData/Roaming/Pentilay"
rm -rf "$data" && mkdir -p "$data" || exit 1
printf '%s' '{"settings":{"close_to_tray":false}}' >"$data/state.json"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -w

PENTILAY_SCREENSHOTS=$(windows_path "$shots") \
  e2e_windows_tests 'WindowHostHighDpi.*:WindowHostTest.InnerSizeAndMinimumFollowTheDpiScale:WidgetGallery.*'

e2e_start pentilay "$PENTILAY_EXE"
window=$(e2e_wait_window Pentilay 20) || { e2e_log "no window titled Pentilay appeared"; exit 1; }
sleep 1 # its first frames
geometry=$(xdotool getwindowgeometry "$window" | sed -nE 's/.*Geometry: //p')
e2e_check "the window is 1650 x 1050 pixels (got $geometry)" test "$geometry" = "1650x1050"
import -window "$window" "$shots/main-window.png"

e2e_focus "$window"
xdotool key alt+F4
code=$(e2e_wait_exit pentilay 15) || { e2e_log "Pentilay.exe did not end after its window was closed"; exit 1; }
e2e_check "exit code is 0 (got $code)" test "$code" = 0
exit "$e2e_failures"
