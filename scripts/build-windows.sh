#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the game for Windows (64-bit) and packs it as build/windows/vurnu-VERSION-windows-x86_64.zip:
# vurnu.exe, vurnu-play.exe and vurnu-picture.exe with SDL2.dll, the data files, the README, the
# licence and the licences of every library inside. Cross-built with Debian's mingw-w64; the
# libraries are built from the machine's Debian source packages once, into
# build/windows-deps (scripts/windows-libraries.sh), and reused after that. The tests are built
# too (the windows preset), to run under Wine: `ctest --preset windows` or scripts/test.sh.
# The build's output goes to build/logs/windows-build.log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows
jobs=${VURNU_JOBS:-$(nproc)}
mkdir -p build/logs
log=build/logs/windows-build.log

build() {
  VURNU_JOBS=$jobs scripts/windows-libraries.sh build/windows-deps
  cmake --preset windows
  cmake --build --preset windows -j "$jobs"
}
echo "Building for Windows (libraries the first time: a few minutes); log: $log"
if ! build >"$log" 2>&1 </dev/null; then
  echo "The Windows build failed; the end of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
name=vurnu-$version-windows-x86_64
stage=build/windows/zip/$name
rm -rf "$stage" "build/windows/$name.zip"
mkdir -p "$stage/licences"
cp build/windows/src/app/vurnu.exe build/windows/tools/play/vurnu-play.exe \
  build/windows/tools/picture/vurnu-picture.exe build/windows-deps/prefix/bin/SDL2.dll \
  assets/vurnu.pal assets/vurnu.kuv "$stage/"
x86_64-w64-mingw32-strip "$stage"/*.exe "$stage/SDL2.dll"
# Text files with Windows' line ends, for Notepad.
to_crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }
to_crlf README.md "$stage/README.txt"
to_crlf LICENSE "$stage/LICENSE.txt"
for licence in build/windows-deps/prefix/licences/*.txt; do
  to_crlf "$licence" "$stage/licences/$(basename "$licence")"
done
# The C and C++ runtimes inside the programs: libstdc++ and libgcc (GCC's runtime exception),
# mingw-w64's C runtime and winpthreads.
to_crlf /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/gcc-runtime-libstdc++-libgcc.txt"
to_crlf /usr/share/doc/mingw-w64-common/copyright "$stage/licences/mingw-w64-crt-winpthreads.txt"
(cd build/windows/zip && zip -q -r -X "../$name.zip" "$name")
echo "build/windows/$name.zip ($(du -k "build/windows/$name.zip" | cut -f1) KiB)"
