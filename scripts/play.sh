#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds vurnu (release) if needed and plays it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release --target vurnu
# Play with the title picture of this checkout unless another data directory is given.
data_dir=(--data-dir "$PWD/assets")
for argument in "$@"; do
  [[ "$argument" == --data-dir* ]] && data_dir=()
done
exec build/release/src/app/vurnu "${data_dir[@]}" "$@"
