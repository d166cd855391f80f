#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the game if needed and plays it; extra arguments go to the game (see vurnu --help).
# The first run installs the build packages and builds, a minute or two; later runs build only
# what changed and start at once. The build's output goes to build/logs/play-build.log.
set -euo pipefail
# The game runs in the caller's directory, so that file names given to it mean what they say.
checkout=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/shown_path.sh
source "$checkout/scripts/lib/shown_path.sh"
"$checkout/scripts/install-deps.sh" build

build_needed() {
  [[ ! -f build/play/CMakeCache.txt ]] ||
    ! cmake --build --preset play -- -n 2>/dev/null | grep -q "no work to do"
}
log=build/logs/play-build.log
shown_log=$(shown_path "$checkout/$log" "$PWD")
if (cd "$checkout" && build_needed); then
  echo "Building vurnu (a minute or two the first time); log: $shown_log"
  if ! (cd "$checkout" && mkdir -p build/logs &&
        { cmake --preset play && cmake --build --preset play; } >"$log" 2>&1); then
    echo "The build failed; the end of $shown_log:" >&2
    tail -n 30 "$checkout/$log" >&2
    exit 1
  fi
fi

# Play with the title picture of this checkout unless another data directory is given.
data_dir=(--data-dir "$checkout/assets")
for argument in "$@"; do
  [[ "$argument" == --data-dir* ]] && data_dir=()
done
exec "$checkout/build/play/src/app/vurnu" "${data_dir[@]}" "$@"
