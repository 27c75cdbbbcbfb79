#!/usr/bin/env bash
# Installs what building and testing Pentilay needs on Debian 12, and fetches the
# Dear ImGui sources that Debian ships only as a source package.
# Raises privileges only for apt-get; everything else stays in the build folder.
#
#   scripts/setup.sh [build-folder]      (default: build)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
mkdir -p "$build"

packages=(
  g++-mingw-w64-x86-64-posix wine wine64 xvfb xdotool x11-utils cmake ninja-build
  g++ clang libclang-rt-14-dev googletest libgtest-dev libbenchmark-dev
  nlohmann-json3-dev libstb-dev imagemagick tesseract-ocr xz-utils unicode-data # tesseract: end-to-end cases read the window
  pulseaudio pulseaudio-utils python3
  fonts-dejavu-core fonts-wqy-microhei
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good # sound files: Wine decodes them through GStreamer
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# --- Dear ImGui 1.86 core sources, from Debian's source package ------------------
# The machine's apt configuration has no source entries and is left untouched: a
# private list folder gets a copy of the system's Debian sources with deb-src.
imgui_dir=$build/deps/imgui-1.86
if [ ! -f "$imgui_dir/imgui.cpp" ]; then
  apt_dir=$build/deps/apt
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/etc" "$apt_dir/download"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$apt_dir/etc/src.sources"
  else
    grep -hE '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null \
      | grep -i debian | sed -E 's/^deb /deb-src /' > "$apt_dir/etc/src.list"
  fi
  opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/etc"
        -o "Dir::State::Lists=$apt_dir/lists" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
  apt-get "${opts[@]}" update -qq
  (cd "$apt_dir/download" && apt-get "${opts[@]}" source --download-only imgui >/dev/null)
  orig=$(ls "$apt_dir"/download/imgui_1.86*.orig.tar.* | head -n 1)
  rm -rf "$imgui_dir.tmp" && mkdir -p "$imgui_dir.tmp"
  tar -xf "$orig" -C "$imgui_dir.tmp" --strip-components=1
  rm -rf "$imgui_dir" && mv "$imgui_dir.tmp" "$imgui_dir"
  rm -rf "$apt_dir"
fi

# --- Header-only libraries for the MinGW compiler ----------------------------------
# Pointing MinGW at /usr/include would pull glibc's headers in: link just the two.
headers=$build/deps/headers
mkdir -p "$headers"
ln -sfn /usr/include/nlohmann "$headers/nlohmann"
ln -sfn /usr/include/stb "$headers/stb"
