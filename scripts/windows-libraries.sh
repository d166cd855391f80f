#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the libraries of the Windows build (SDL2, libpng, zlib, libsndfile) with mingw-w64,
# from the source packages of the machine's own Debian archive: the same versions the Linux
# build links. Once: a library already in the prefix is left as it is.
# Usage: scripts/windows-libraries.sh DIR   (DIR gets apt/, sources/, build/ and prefix/)
set -euo pipefail
deps=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${VURNU_JOBS:-$(nproc)}
host=x86_64-w64-mingw32
toolchain=$(cd "$(dirname "$0")/.." && pwd)/cmake/toolchains/mingw-w64-x86_64.cmake
prefix=$deps/prefix
stamps=$prefix/built
mkdir -p "$stamps"

# The Debian archive and suite the machine installs from: the first "deb" entry of its sources
# (deb822 .sources files or the one-line sources.list).
archive_and_suite() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$file" ]] || continue
    awk '
      /^$/ { if (deb && uri != "" && suite != "") { print uri, suite; exit } deb = 0; uri = ""; suite = "" }
      /^Types:/ { deb = ($0 ~ /[ \t]deb([ \t]|$)/) }
      /^URIs:/ { uri = $2 }
      /^Suites:/ { suite = $2 }
      END { if (deb && uri != "" && suite != "") print uri, suite }
    ' "$file" | head -n 1
  done | head -n 1 | grep . && return
  if [[ -f /etc/apt/sources.list ]]; then
    awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) { print $i, $(i + 1); exit } }' \
      /etc/apt/sources.list | grep . && return
  fi
  echo "No Debian archive found in /etc/apt/sources.list or sources.list.d/*.sources" >&2
  return 1
}

# Downloads the source packages with a temporary deb-src entry, apt's lists kept in DIR/apt.
fetch_sources() {
  local archive suite
  read -r archive suite < <(archive_and_suite)
  mkdir -p "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial" "$deps/apt/parts" \
    "$deps/sources"
  echo "deb-src $archive $suite main" >"$deps/apt/sources.list"
  local apt=(apt-get -q -o "Dir::Etc::SourceList=$deps/apt/sources.list"
             -o "Dir::Etc::SourceParts=$deps/apt/parts" -o "Dir::State::Lists=$deps/apt/lists"
             -o "Dir::Cache=$deps/apt/cache" -o "APT::Sandbox::User=root")
  "${apt[@]}" update
  (cd "$deps/sources" && "${apt[@]}" source --download-only libsdl2 libpng1.6 zlib libsndfile)
}

# The unpacked source of PACKAGE (with Debian's patches), unpacked once.
source_dir() {
  local package=$1 dsc
  dsc=$(ls "$deps/sources/${package}"_*.dsc | head -n 1)
  local dir=$deps/sources/$package
  if [[ ! -d "$dir" ]]; then
    dpkg-source --no-check -x "$dsc" "$dir.partial" >/dev/null
    mv "$dir.partial" "$dir"
  fi
  echo "$dir"
}

# cmake_library NAME SOURCE OPTION...: configures, builds and installs a CMake project.
cmake_library() {
  local name=$1 source=$2
  shift 2
  cmake -S "$source" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVURNU_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
  cmake --build "$deps/build/$name" -j "$jobs"
  cmake --install "$deps/build/$name"
}

build_zlib() {
  local source object objects=()
  source=$(source_dir zlib)
  # Debian's zlib source has no Windows makefile: the library's C files make a static libz.a,
  # which the programs carry inside.
  mkdir -p "$deps/build/zlib"
  for object in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
                inflate inftrees trees uncompr zutil; do
    $host-gcc-posix -O2 -c "$source/$object.c" -o "$deps/build/zlib/$object.o"
    objects+=("$deps/build/zlib/$object.o")
  done
  rm -f "$deps/build/zlib/libz.a"
  $host-ar rcs "$deps/build/zlib/libz.a" "${objects[@]}"
  install -D -m 644 "$deps/build/zlib/libz.a" "$prefix/lib/libz.a"
  install -D -m 644 -t "$prefix/include" "$source/zlib.h" "$source/zconf.h"
}

build_libpng() {
  cmake_library libpng "$(source_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
    -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix"
}

build_sdl2() {
  # A DLL, as Windows games ship SDL: the player can put a newer one beside the game.
  cmake_library sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
}

build_libsndfile() {
  # WAV alone: the game writes nothing else, so none of the codecs' libraries come along.
  cmake_library libsndfile "$(source_dir libsndfile)" -DBUILD_SHARED_LIBS=OFF \
    -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF -DBUILD_REGTEST=OFF
}

# Header-only libraries come from the machine's own packages, copied so that the build sees no
# other header of the build machine.
stage_headers() {
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/CLI "$prefix/include/"
  cp -r /usr/share/cmake/CLI11 "$prefix/share/cmake/"
}

# The licences of what goes into the programs, for the zip.
copy_licences() {
  local licences=$prefix/licences
  mkdir -p "$licences"
  cp "$(source_dir libsdl2)/LICENSE.txt" "$licences/SDL2.txt"
  cp "$(source_dir libpng1.6)/LICENSE" "$licences/libpng.txt"
  cp "$(source_dir zlib)/debian/copyright" "$licences/zlib.txt"
  cp "$(source_dir libsndfile)/COPYING" "$licences/libsndfile.txt"
  cp /usr/share/doc/libcli11-dev/copyright "$licences/CLI11.txt"
}

if ! ls "$deps/sources/"*.dsc >/dev/null 2>&1 || [[ ! -f "$stamps/sources" ]]; then
  fetch_sources
  touch "$stamps/sources"
fi
for library in zlib libpng sdl2 libsndfile headers licences; do
  [[ -f "$stamps/$library" ]] && continue
  echo "Building $library for Windows"
  case $library in
    headers) stage_headers ;;
    licences) copy_licences ;;
    *) "build_$library" ;;
  esac
  touch "$stamps/$library"
done
