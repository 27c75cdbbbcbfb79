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
