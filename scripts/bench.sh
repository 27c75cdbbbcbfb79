#!/usr/bin/env bash
# Builds the benchmarks (optimised, no sanitizers) and runs them in full, then the
# Windows timing programs under Wine.
#   scripts/bench.sh [Google Benchmark options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
"$root/scripts/setup.sh" "$build"
# OpenCV is only the vision benchmark's yardstick: installed here, never needed by the
# product or the test command (the comparison is compiled only when it is present).
if ! dpkg-query -W -f='${Status}' libopencv-imgproc-dev 2>/dev/null | grep -q 'install ok installed'; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  echo "bench: installing libopencv-imgproc-dev"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    libopencv-imgproc-dev libopencv-core-dev >/dev/null
fi
build_bench
for b in "$build"/bench/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b" "$@"
done

build_windows
export E2E_OUT=$build/windows/bench-out
mkdir -p "$E2E_OUT"
source "$root/tests/e2e/lib.sh"
trap e2e_cleanup EXIT INT TERM
[ -n "${DISPLAY:-}" ] || e2e_start_display # the start-up benchmark opens the window
e2e_start_prefix "$build/windows/wineprefix"
for p in "$build"/windows/bench/*_wine.exe; do
  echo "== $(basename "$p" .exe) (under Wine)"
  case $(basename "$p") in
    startup_wine.exe) wine explorer /desktop=pentilay-bench,1200x760 "$(windows_path "$p")" ;; # see its header
    *) wine "$p" ;;
  esac
done
