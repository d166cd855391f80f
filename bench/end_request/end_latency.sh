#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# How soon an end request ends a run whose picture loader reads a data file that blocks or
# never ends: the time from the signal to the process's exit, over RUNS runs for each file and
# signal, headless. The goal is below 100 ms.
#
# Usage: bench/end_request/end_latency.sh [VURNU] [RUNS]
#   VURNU defaults to build/release/src/app/vurnu, RUNS to 10.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
vurnu=${1:-$repo/build/release/src/app/vurnu}
runs=${2:-10}
[[ -x $vurnu ]] || { echo "no vurnu at $vurnu (build it first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Sets up $work/data for FIXTURE and sets `reading` to what the loader then has open.
prepare() {
  rm -rf "$work/data"
  mkdir -p "$work/data"
  cp "$repo/assets/vurnu.pal" "$repo/assets/vurnu.kuv" "$work/data/"
  case $1 in
    palette-fifo) rm "$work/data/vurnu.pal"; mkfifo "$work/data/vurnu.pal"; reading=$work/data/vurnu.pal ;;
    image-fifo) rm "$work/data/vurnu.kuv"; mkfifo "$work/data/vurnu.kuv"; reading=$work/data/vurnu.kuv ;;
    dev-zero) ln -sf /dev/zero "$work/data/vurnu.pal"; reading=/dev/zero ;;
    sparse-2g) rm "$work/data/vurnu.pal"; truncate -s 2G "$work/data/vurnu.pal"; reading=$work/data/vurnu.pal ;;
  esac
}

loader_has_it_open() {
  local fd
  for fd in /proc/"$1"/fd/*; do
    [[ $(readlink "$fd" 2>/dev/null) == "$reading" ]] && return 0
  done
  return 1
}

printf '%-14s %-7s %10s %10s\n' file signal median_ms max_ms
for fixture in palette-fifo image-fifo dev-zero sparse-2g; do
  prepare "$fixture"
  for signal in TERM HUP INT; do
    latencies=()
    for _ in $(seq "$runs"); do
      "$vurnu" --video=none --audio=none --data-dir="$work/data" </dev/null >/dev/null 2>&1 &
      pid=$!
      until loader_has_it_open "$pid"; do sleep 0.01; done
      sleep 0.05  # well inside the wait or the endless read
      start=$EPOCHREALTIME
      kill -s "$signal" "$pid"
      wait "$pid" || { echo "$fixture SIG$signal: exit code $?" >&2; exit 1; }
      end=$EPOCHREALTIME
      latencies+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", (e - s) * 1000 }')")
    done
    sorted=$(printf '%s\n' "${latencies[@]}" | sort -g)
    median=$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")
    max=$(tail -n 1 <<<"$sorted")
    printf '%-14s %-7s %10s %10s\n' "$fixture" "$signal" "$median" "$max"
  done
done
