# The harness itself: its display answers, screenshots cover the whole display, and
# stopping ends every Windows process of the prefix, even one that never exits.
source "$(dirname "$0")/../lib.sh"

# Wine's own processes (wineserver, services.exe, the program...) of this prefix.
prefix_processes() {
  local process comm
  for process in /proc/[0-9]*; do
    comm=$(cat "$process/comm" 2>/dev/null) || continue
    case "$comm" in wine*|*.exe) ;; *) continue ;; esac
    { tr '\0' '\n' <"$process/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$comm"
  done
}

e2e_check "display answers" xdpyinfo -display "$DISPLAY" >/dev/null
e2e_screenshot "$E2E_OUT/harness.png"
e2e_check "screenshot covers the display" test "$(identify -format '%wx%h' "$E2E_OUT/harness.png")" = "1600x1000"

e2e_start pentilay "$PENTILAY_EXE"
e2e_wait_window Pentilay 20 >/dev/null || e2e_check "program started" false
e2e_check "program processes run" test -n "$(prefix_processes)"
e2e_stop_programs
sleep 0.5
left=$(prefix_processes)
e2e_check "no process of the prefix is left (${left:-none})" test -z "$left"
e2e_check "its window is gone" test -z "$(xdotool search --name '^Pentilay$' 2>/dev/null)"
exit "$e2e_failures"
