# The end-to-end harness: a private X display, one Wine prefix per test run, Windows
# programs started and driven with xdotool, screenshots, and cleanup of everything
# it started, also when a test fails.
#
#   e2e_start_display [WxH]      private Xvfb (1600x1000 unless given); exports DISPLAY
#   e2e_start_prefix DIR         exports WINEPREFIX=DIR, creates the prefix once, fills its fonts
#   wine_prefix_fonts DIR        free fonts under the Windows names the program reads
#   e2e_start NAME EXE ARGS...   starts a Windows program in the background
#   windows_path PATH            the Windows name of an absolute Unix path
#   e2e_wait_window TITLE SECS   prints the X window id once a window has that title
#   e2e_focus WINDOW             gives the window the keyboard focus
#   e2e_wait_exit NAME SECS      waits for the program; prints its exit code
#   e2e_screenshot FILE          the whole display as a PNG; fails when none was taken
#   e2e_window_text WINDOW       the text the window shows, read off its picture
#   e2e_wait_text WINDOW ERE SECS  waits until the window shows a line matching ERE
#   e2e_text_at WINDOW WORDS [FROM [TO]]  "X Y", the centre of those words on the window
#                                (only words whose top is from y = FROM to above TO)
#   e2e_wait_text_at WINDOW WORDS SECS [FROM [TO]]  the same, waiting for them
#   e2e_click_text WINDOW WORDS SECS [FROM [TO]]  waits for those words, clicks them
#   e2e_prefix_pgrep PATTERN     pids matching PATTERN that run in this prefix
#   e2e_windows_tests FILTER     runs those tests of the Windows test binary, which the
#                                runner then counts one by one beside the case
#   e2e_stop_programs            ends every Windows program of the prefix
#   e2e_cleanup                  ends the programs, the wineserver and the display
#
# Wine sees X input only while one of its own windows has the focus, and xdotool
# sends X keysyms, not Windows key codes.

e2e_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
declare -A e2e_pids=()
e2e_xvfb_pid=
e2e_out=${E2E_OUT:-$e2e_root/build/e2e}

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"

e2e_log() { echo "e2e: $*" >&2; }

# The prefix's drive_c is C:, and every prefix has Wine's default drive Z: on the Unix
# root. Asking winepath instead starts a Wine process, which can print nothing on a
# loaded machine, and a program given an empty path writes its output somewhere else.
windows_path() {
  local drive_c=${WINEPREFIX:-/nonexistent}/drive_c
  case $1 in
    "$drive_c"/*) local rest=${1#"$drive_c"/}; printf 'C:\\%s\n' "${rest//\//\\}" ;;
    /*) printf 'Z:%s\n' "${1//\//\\}" ;;
    *) e2e_log "windows_path: $1 is not an absolute path"; return 1 ;;
  esac
}

e2e_start_display() {
  local n size=${1:-1600x1000}
  for n in $(seq 91 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >"$e2e_out/xvfb-$n.log" 2>&1 &
    e2e_xvfb_pid=$!
    local i
    for i in $(seq 1 100); do
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        export DISPLAY=":$n"
        echo "$e2e_xvfb_pid" >"$e2e_out/xvfb.pid"
        return 0
      fi
      kill -0 "$e2e_xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$e2e_xvfb_pid" 2>/dev/null
    e2e_xvfb_pid=
  done
  e2e_log "no X display could be started"
  return 1
}

e2e_start_prefix() {
  export WINEPREFIX=$1
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wine wineboot -i >"$e2e_out/wineboot.log" 2>&1 || { e2e_log "wineboot failed"; return 1; }
    wineserver -w
  fi
  wine_prefix_fonts "$WINEPREFIX"
}

# A fresh prefix has no font files in C:\windows\Fonts, and the program ships none: every
# prefix the project makes gets the Debian packages' free fonts under the file names the
# program reads (fonts-dejavu-core for the Latin, bold, symbol and monospace faces,
# fonts-wqy-microhei for the three CJK ones). Files already in place are left alone.
wine_prefix_fonts() {
  local fonts=$1/drive_c/windows/Fonts
  local dejavu=/usr/share/fonts/truetype/dejavu cjk=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  local pair name source
  mkdir -p "$fonts" || return 1
  for pair in "segoeui.ttf=$dejavu/DejaVuSans.ttf" "seguisb.ttf=$dejavu/DejaVuSans-Bold.ttf" \
              "seguisym.ttf=$dejavu/DejaVuSans.ttf" "consola.ttf=$dejavu/DejaVuSansMono.ttf" \
              "msyh.ttc=$cjk" "YuGothM.ttc=$cjk" "malgun.ttf=$cjk"; do
    name=${pair%%=*} source=${pair#*=}
    if [ ! -f "$source" ]; then echo "e2e: $source is missing: run scripts/setup.sh" >&2; return 1; fi
    cmp -s "$source" "$fonts/$name" || cp "$source" "$fonts/$name" || return 1
  done
}

e2e_start() {
  local name=$1; shift
  ( wine "$@" >"$e2e_out/$name.out" 2>&1; echo $? >"$e2e_out/$name.rc" ) &
  e2e_pids[$name]=$!
  rm -f "$e2e_out/$name.rc"
}

e2e_wait_window() {
  local title=$1 seconds=$2 id i
  for i in $(seq 1 $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

e2e_focus() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  sleep 0.3
}

e2e_wait_exit() {
  local name=$1 seconds=$2 i
  for i in $(seq 1 $((seconds * 10))); do
    if [ -f "$e2e_out/$name.rc" ]; then cat "$e2e_out/$name.rc"; return 0; fi
    sleep 0.1
  done
  return 1
}

# Process ids whose command line matches PATTERN (pgrep -f) and that run in this test's
# Wine prefix: other test runs on the same machine have prefixes of their own.
e2e_prefix_pgrep() {
  local pid
  for pid in $(pgrep -f -- "$1"); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
}
e2e_screenshot() {
  rm -f "$1"
  import -window root "$1" && [ -s "$1" ] && identify "$1" >/dev/null 2>&1
}

# The program draws its texts itself, so nothing but the picture holds them: the window
# is read with tesseract, on a grey picture twice its size (the UI's small print reads
# much better so). One thread keeps a read to about a second on a loaded machine.
e2e_read_window() { # WINDOW, then tesseract's output format (none: plain text)
  local png=$e2e_out/window-text.$BASHPID.png
  import -window "$1" png:- 2>/dev/null | convert - -colorspace gray -resize 200% "$png" 2>/dev/null &&
    OMP_THREAD_LIMIT=1 tesseract "$png" - ${2:+"$2"} 2>/dev/null
  local rc=$?
  rm -f "$png"
  return $rc
}
e2e_window_text() { e2e_read_window "$1" | tr -s ' ' | grep -v '^ *$'; }

e2e_wait_text() {
  local window=$1 pattern=$2 seconds=$3 text deadline=$((SECONDS + $3))
  while :; do
    text=$(e2e_window_text "$window")
    grep -qE -- "$pattern" <<<"$text" && return 0
    [ "$SECONDS" -ge "$deadline" ] && break
    sleep 0.3
  done
  e2e_log "after ${seconds} s the window shows no line matching /$pattern/; it reads:"
  printf '%s\n' "$text" | sed 's/^/    /' >&2
  return 1
}

# Where the window shows WORDS (whole words, in a row of one line): the centre of their
# box, in the window's coordinates, from tesseract's word boxes on the doubled picture.
# FROM and TO limit where the words' top may be, for words that the window shows twice.
e2e_text_at() { # WINDOW WORDS [FROM [TO]]
  e2e_read_window "$1" tsv | awk -F'\t' -v phrase="$2" -v from="${3:-0}" -v to="${4:-100000}" '
    BEGIN { n = split(phrase, want, " ") }
    $1 == 5 && $12 != "" {
      line = $3 " " $4 " " $5
      if (line != last) { k = 0; last = line }
      words[++k] = $12; left[k] = $7; top[k] = $8; right[k] = $7 + $9; bottom[k] = $8 + $10
      if (k < n) next
      for (i = 1; i <= n; i++) if (words[k - n + i] != want[i]) next
      x0 = left[k - n + 1]; y0 = 1e9; y1 = 0
      for (i = k - n + 1; i <= k; i++) { if (top[i] < y0) y0 = top[i]; if (bottom[i] > y1) y1 = bottom[i] }
      if (y0 / 2 < from || y0 / 2 >= to) next
      printf "%d %d\n", (x0 + right[k]) / 4, (y0 + y1) / 4
      found = 1; exit
    }
    END { exit !found }'
}
e2e_wait_text_at() { # WINDOW WORDS SECS [FROM [TO]]
  local deadline=$((SECONDS + $3))
  until e2e_text_at "$1" "$2" "${@:4}"; do
    [ "$SECONDS" -ge "$deadline" ] && { e2e_log "after $3 s the window shows no \"$2\"${4:+ from y = $4}${5:+ to $5}"; return 1; }
    sleep 0.3
  done
}
# Waits up to SECS for WORDS on the window, then clicks their centre.
e2e_click_text() { # WINDOW WORDS SECS [FROM [TO]]
  local x y
  read -r x y < <(e2e_wait_text_at "$@") || return 1
  xdotool mousemove --window "$1" "$x" "$y" click 1
}

e2e_windows_tests() {
  local name
  name=$(basename "$0" .sh)
  wine "$PENTILAY_TESTS_EXE" --gtest_color=no --gtest_filter="$1" >"$e2e_out/$name.gtest.log" 2>&1
  echo $? >"$e2e_out/$name.gtest.rc"
}

e2e_stop_programs() {
  local name
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
  for name in "${!e2e_pids[@]}"; do
    kill "${e2e_pids[$name]}" 2>/dev/null
    wait "${e2e_pids[$name]}" 2>/dev/null
  done
  e2e_pids=()
  [ -n "${WINEPREFIX:-}" ] && wineserver -w 2>/dev/null
  return 0
}

e2e_cleanup() {
  e2e_stop_programs
  if [ -n "$e2e_xvfb_pid" ]; then
    kill "$e2e_xvfb_pid" 2>/dev/null
    wait "$e2e_xvfb_pid" 2>/dev/null
    e2e_xvfb_pid=
  fi
  return 0
}

# Assertions for test cases: each failure is reported and the case fails at its end.
e2e_failures=0
e2e_check() {
  local what=$1; shift
  if "$@"; then return 0; fi
  e2e_log "FAILED: $what"
  e2e_failures=$((e2e_failures + 1))
  return 1
}
