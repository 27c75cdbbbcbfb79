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

# --- Counting ---------------------------------------------------------------------
# Every suite adds its tests to passed, failed and skipped. A test that did not run
# here is counted as skipped and named, with its reason, in the file $skipped_log.
passed=0
failed=0
skipped=0
skipped_log=${skipped_log:-/dev/null}

note_skipped() { # what, why
  skipped=$((skipped + 1))
  echo "   skipped  $1${2:+ ($2)}"
  echo "$1${2:+ ($2)}" >>"$skipped_log"
}

# What a suite is expected to run, from the sources: the names of FOLDER/*SUFFIX.cpp
# without ".cpp", so that a target that was never built is missed, not passed over.
expected_from_sources() { # folder, suffix
  local source
  for source in "$root/$1"/*"$2".cpp; do
    [ -e "$source" ] && basename "$source" .cpp
  done
}

# Adds a GoogleTest log's counts, names its failed tests and its skipped ones with the
# reason each gave. A binary that died before its summary, ended badly after it, or
# ran no test at all counts as one more failure.
count_gtest() { # log, exit code, what ran (names its skipped tests)
  local text ran p f
  text=$(tr -d '\r' <"$1")
  ran=$(sed -nE 's/^\[==========\] ([0-9]+) tests? from .* ran\..*/\1/p' <<<"$text" | tail -n 1)
  p=$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' <<<"$text" | tail -n 1)
  f=$(sed -nE 's/^\[  FAILED  \] ([0-9]+) tests?, listed below.*/\1/p' <<<"$text" | tail -n 1)
  passed=$((passed + ${p:-0}))
  failed=$((failed + ${f:-0}))
  grep -E '^\[  FAILED  \] [A-Za-z]' <<<"$text" | sed 's/^/   /'
  # The skipped ones are those listed under the summary; each one's reason is the
  # first line after the "Skipped" marker in its run.
  local name why
  while IFS=$'\t' read -r name why; do note_skipped "$3: $name" "$why"; done < <(awk '
    /^\[ RUN      \] / { test = $4; grab = 0; next }
    /: Skipped$/ { grab = 1; next }
    grab && /^\[/ { grab = 0 }
    grab && $0 != "" { why[test] = $0; grab = 0; next }
    /^\[  SKIPPED \] [0-9]+ tests?, listed below/ { listing = 1; next }
    listing && /^\[  SKIPPED \] / { print $4 "\t" why[$4]; next }
    { listing = 0 }
  ' <<<"$text")
  if [ -z "$ran" ]; then
    failed=$((failed + 1)); echo "   the binary ended with code $2 before its summary:"; tail -n 30 "$1"
  elif [ "$ran" -eq 0 ]; then
    failed=$((failed + 1)); echo "   the binary ran no test"
  elif [ "$2" -ne 0 ] && [ "${f:-0}" -eq 0 ]; then
    failed=$((failed + 1)); echo "   the binary ended with code $2 after its summary:"; tail -n 30 "$1"
  fi
}

# Runs every fuzz target (one per fuzz/*_fuzz.cpp) for a few seconds each, in
# parallel, from its seed corpus, and counts each one: a crash or a target that was
# not built fails.
run_fuzzers() { # seconds
  local seconds=$1 target name work pids=() names=()
  for target in $(expected_from_sources fuzz _fuzz); do
    name=${target%_fuzz}
    if [ ! -x "$build/fuzz/fuzz/$target" ]; then
      failed=$((failed + 1)); echo "   FAIL  fuzz $name (no target $build/fuzz/fuzz/$target)"; continue
    fi
    work=$build/fuzz/work/$name
    rm -rf "$work" && mkdir -p "$work/corpus" "$work/artifacts"
    [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name/." "$work/corpus/"
    "$build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1 &
    pids+=($!); names+=("$name")
  done
  local i
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then passed=$((passed + 1)); echo "   ok    fuzz ${names[$i]}"
    else
      failed=$((failed + 1)); echo "   FAIL  fuzz ${names[$i]} (artifacts: $build/fuzz/work/${names[$i]}/artifacts)"
      grep -E 'ERROR|SUMMARY' "$build/fuzz/work/${names[$i]}/log" | head -n 5 | sed 's/^/      /'
    fi
  done
}
