#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages vurnu needs that are missing, and only those: as root, or
# through sudo. apt's own output goes to build/logs/install-deps.log; the screen gets one line.
# Usage: scripts/install-deps.sh build|web|test|windows
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/shown_path.sh
source scripts/lib/shown_path.sh

# What scripts/play.sh needs to build the game (ncurses for the terminal's terminfo, fast_float
# for the number reader).
build_packages=(g++ cmake ninja-build pkg-config libsdl2-dev libpng-dev libcli11-dev libsndfile1-dev
                libncurses-dev libfast-float-dev)
# What scripts/serve-web.sh needs to build the page (emscripten, which runs on Node; the same
# fast_float) and serve it (Python's http.server).
web_packages=(cmake ninja-build pkg-config emscripten nodejs python3 libfast-float-dev)
# What scripts/test.sh needs besides: test and benchmark libraries (XTest for the window's
# key-to-pixels timer), the X server and terminal the end-to-end tests drive, clang for its
# build and the fuzzers, the sanitizers' symbolizer, clang-format and clang-tidy, the checkers
# of the desktop metadata (appstream, desktop-file-utils), manual pages, bash completions and
# translation catalogues (gettext's msgfmt), and the browser the page's tests drive through the
# DevTools protocol (GoogleTest builds for WebAssembly from libgtest-dev's sources).
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev xvfb xauth xdotool
               imagemagick tmux clang libclang-rt-14-dev llvm clang-format clang-tidy git
               appstream groff-base gettext chromium python3-websocket desktop-file-utils
               bash-completion)

# What scripts/build-windows.sh needs: mingw-w64's compilers (POSIX threads), the tools that
# unpack and build the libraries' Debian source packages, GoogleTest's sources for the tests,
# Wine and an X server to run them, zip to pack the game and unzip for its test.
windows_packages=(g++-mingw-w64-x86-64 mingw-w64-x86-64-dev cmake ninja-build make pkg-config
                  dpkg-dev libcli11-dev googletest wine wine64 xvfb xauth zip unzip)

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${web_packages[@]}" "${test_packages[@]}"
                "${windows_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  *) echo "usage: $0 build|web|test|windows" >&2; exit 2 ;;
esac

# Each package once, though the lists share some.
declare -A listed=()
missing=()
for package in "${wanted[@]}"; do
  [[ -z ${listed[$package]:-} ]] || continue
  listed[$package]=1
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

as_root=()
if (($(id -u) != 0)); then
  if ! command -v sudo >/dev/null; then
    echo "These Debian packages are missing; install them as root: ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi

mkdir -p build/logs
log=build/logs/install-deps.log
shown_log=$(shown_path "$PWD/$log" "$caller")
echo "Installing ${#missing[@]} Debian packages (${missing[*]}); log: $shown_log"
if ! { "${as_root[@]}" apt-get update &&
       "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
         apt-get install -y --no-install-recommends "${missing[@]}"; } >"$log" 2>&1 </dev/null; then
  echo "Installing the packages failed; the end of $shown_log:" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
