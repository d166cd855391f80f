#!/usr/bin/env bash
# Builds vurnu (release) if needed and plays it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release --target vurnu
exec build/release/src/app/vurnu "$@"
