# Shared by the scripts: folders, configuring and building the three builds.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${PENTILAY_BUILD:-$root/build}
jobs=$(nproc)

configure_and_build() { # folder, then cmake arguments
  local folder=$1; shift
  cmake -S "$root" -B "$folder" -G Ninja -DPENTILAY_DEPS_DIR="$build/deps" "$@" >"$folder.configure.log" 2>&1 \
    || { cat "$folder.configure.log"; return 1; }
  ninja -C "$folder" -j "$jobs" >"$folder.build.log" 2>&1 || { grep -E -A5 'error|FAILED' "$folder.build.log" | head -n 60; return 1; }
}

build_windows() {
  configure_and_build "$build/windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-posix.cmake" \
    -DCMAKE_BUILD_TYPE=Release "$@"
}
build_native() {
  configure_and_build "$build/native" -DCMAKE_BUILD_TYPE=Debug -DPENTILAY_SANITIZE=ON "$@"
}
build_bench() {
  configure_and_build "$build/bench" -DCMAKE_BUILD_TYPE=Release -DPENTILAY_TESTS=OFF -DPENTILAY_BENCHMARKS=ON "$@"
}
build_fuzz() {
  CC=clang CXX=clang++ configure_and_build "$build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPENTILAY_SANITIZE=ON \
    -DPENTILAY_TESTS=OFF -DPENTILAY_FUZZ=ON "$@"
}

# Runs every fuzz target for a few seconds each, in parallel, from its seed corpus.
# Prints one line per target; returns the number of targets that crashed.
run_fuzzers() { # seconds
  local seconds=$1 target name work crashed=0 pids=() names=()
  for target in "$build"/fuzz/fuzz/*_fuzz; do
    [ -x "$target" ] || continue
    name=$(basename "$target" _fuzz)
    work=$build/fuzz/work/$name
    rm -rf "$work" && mkdir -p "$work/corpus" "$work/artifacts"
    [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name/." "$work/corpus/"
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1 &
    pids+=($!); names+=("$name")
  done
  local i
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then echo "   ok    fuzz ${names[$i]}"
    else
      crashed=$((crashed + 1)); echo "   FAIL  fuzz ${names[$i]} (artifacts: $build/fuzz/work/${names[$i]}/artifacts)"
      grep -E 'ERROR|SUMMARY' "$build/fuzz/work/${names[$i]}/log" | head -n 5 | sed 's/^/      /'
    fi
  done
  fuzz_targets=${#pids[@]}
  return "$crashed"
}
