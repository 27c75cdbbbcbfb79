#!/usr/bin/env bash
# Installs what is missing, builds Pentilay.exe and starts it under Wine: on your
# display when there is one, else on a private Xvfb display.
#
#   scripts/run.sh [Pentilay arguments...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

"$root/scripts/setup.sh" "$build"
echo "run: building Pentilay.exe"
build_windows -DPENTILAY_TESTS=OFF
exe=$build/windows/src/Pentilay.exe

export WINEPREFIX=${WINEPREFIX:-$build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml,winemenubuilder.exe=d"}
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  for n in $(seq 60 99); do [ -e "/tmp/.X$n-lock" ] || break; done
  Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null' EXIT
  export DISPLAY=":$n"
  for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  echo "run: no display found; Pentilay runs on the private display $DISPLAY."
  echo "     See it with:  DISPLAY=$DISPLAY import -window root shot.png   (or x11vnc -display $DISPLAY)"
fi

# The prefix is made on the display the program will use, and fully set up (wineserver
# idle) before the program starts.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "run: creating the Wine prefix $WINEPREFIX"
  wine wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# The fonts the program reads (in a subshell: the harness's settings stay out of this one).
(source "$root/tests/e2e/lib.sh" && wine_prefix_fonts "$WINEPREFIX")

echo "run: starting $exe"
wine "$exe" "$@"
