#!/usr/bin/env bash
# Builds the game if needed and plays it; extra arguments go to the game (see vurnu --help).
# The first run installs the build packages and builds, a minute or two; later runs build only
# what changed and start at once. The build's output goes to build/logs/play-build.log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build

mkdir -p build/logs
log=build/logs/play-build.log
if [[ ! -f build/play/CMakeCache.txt ]] ||
   ! cmake --build --preset play -- -n 2>/dev/null | grep -q "no work to do"; then
  echo "Building vurnu (a minute or two the first time); log: $log"
  if ! { cmake --preset play && cmake --build --preset play; } >"$log" 2>&1; then
    echo "The build failed; the end of $log:" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
fi

# Play with the title picture of this checkout unless another data directory is given.
data_dir=(--data-dir "$PWD/assets")
for argument in "$@"; do
  [[ "$argument" == --data-dir* ]] && data_dir=()
done
exec build/play/src/app/vurnu "${data_dir[@]}" "$@"
