#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Whole process: a headless virtual-clock walk through N rooms from a key script, timed, with
# the peak memory (maximum resident set). Usage: walk_10000_rooms.sh VURNU_BINARY [ROOMS]
set -euo pipefail
binary=${1:?usage: $0 path/to/vurnu [rooms]}
data_dir=$(cd "$(dirname "$0")/../../assets" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() {
  local rooms=$1 script="$work/walk-$1.keys"
  {
    printf '\\r\n\\e\n'
    # T to the hanged man's room and T back: two rooms per pair of lines.
    for ((i = 0; i < rooms / 2; i++)); do printf 'T\nT\n'; done
    printf 'Q\n\\e\n\\r\n'
  } >"$script"
  /usr/bin/time -f "%e %M" -o "$work/time" "$binary" --video=none --audio=none \
    --data-dir="$data_dir" --keys="$script" >/dev/null 2>&1
  read -r seconds peak_kib <"$work/time"
  echo "rooms=$rooms seconds=$seconds peak_rss_kib=$peak_kib"
}

measure 1000
measure "${2:-10000}"
