#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Whole process: snapshot files written per second by a headless virtual-clock walk through N
# rooms (a snapshot at every wait), against the same walk without snapshots.
# Usage: snapshot_rate.sh VURNU_BINARY [ROOMS]
set -euo pipefail
binary=${1:?usage: $0 path/to/vurnu [rooms]}
rooms=${2:-1000}
data_dir=$(cd "$(dirname "$0")/../../assets" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
  printf '\\r\n\\e\n'
  # T to the hanged man's room and T back: two rooms per pair of lines.
  for ((i = 0; i < rooms / 2; i++)); do printf 'T\nT\n'; done
  printf 'Q\n\\e\n\\r\n'
} >"$work/walk.keys"

seconds_of() {
  local start end
  start=$(date +%s%N)
  "$binary" --video=none --audio=none --data-dir="$data_dir" --keys="$work/walk.keys" "$@" \
    >/dev/null 2>&1
  end=$(date +%s%N)
  echo $((end - start))
}

plain_ns=$(seconds_of)
mkdir "$work/shots"
shots_ns=$(seconds_of --snapshot-dir="$work/shots")
files=$(find "$work/shots" -name '*.png' | wc -l)
bytes=$(du -sb "$work/shots" | cut -f1)
awk -v files="$files" -v bytes="$bytes" -v plain="$plain_ns" -v shots="$shots_ns" 'BEGIN {
  printf "rooms walked with snapshots: %d files, %.0f bytes each on average\n", files, bytes / files
  printf "  %.3f s with snapshots, %.3f s without (%.1f times as long)\n",
         shots / 1e9, plain / 1e9, shots / plain
  printf "  %.0f files a second over the whole run (goal >= 500)\n", files / (shots / 1e9)
}'
