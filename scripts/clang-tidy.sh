#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs clang-tidy with the root .clang-tidy on our own code (src/ and tools/, their headers
# included; the tests, the generated catalogues and other people's headers left out), every
# warning an error, all cores at once. It reads a build's compile_commands.json, so that build
# must have been configured and built (its generated headers) first.
# Usage: scripts/clang-tidy.sh [BUILD_DIR]   (build/release by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
root=$PWD
if [[ ! -f $build/compile_commands.json ]]; then
  echo "no $build/compile_commands.json: configure and build that build first" >&2
  exit 2
fi
# The compile commands are GCC's; clang's -Wconversion would also take in -Wsign-conversion,
# which the build turns off for clang (CMakeLists.txt) as GCC leaves it off.
status=0
report=$(run-clang-tidy -p "$build" -j "$(nproc)" -quiet -extra-arg=-Wno-sign-conversion \
  -header-filter="^$root/(src|tools)/" "^$root/(src|tools)/" 2>&1) || status=$?
# The findings alone, without clang-tidy's count of what it left out or its colours (this
# run-clang-tidy always asks for them).
sed 's/\x1b\[[0-9;]*m//g' <<<"$report" |
  grep -v -e '^[0-9]* warnings\? generated\.$' -e '^Suppressed [0-9]* warnings' \
    -e '^Use -header-filter=' -e '^clang-tidy-[0-9]* ' || true
((status == 0)) && echo "clang-tidy: no findings in src/ and tools/"
exit "$status"
