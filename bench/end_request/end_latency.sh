#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# How soon an end request ends a run whose picture loader reads a data file that blocks or
# never ends, or whose transcript or speaker log waits for a FIFO's reader that has stopped
# reading: the time from the signal to the process's exit, over RUNS runs for each file and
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

printf '%-17s %-7s %10s %10s\n' file signal median_ms max_ms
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
    printf '%-17s %-7s %10s %10s\n' "$fixture" "$signal" "$median" "$max"
  done
done

# Outputs that block: the FIFO's reader is this script, which never reads, the pipe filled
# first; the game would end at once by its key script, but waits at its first write.
printf '\\r\n\\e\nQ\n\\e\n\\r\n' >"$work/quit.keys"
for output in transcript speaker-log; do
  rm -f "$work/out.fifo"
  mkfifo "$work/out.fifo"
  exec 7<>"$work/out.fifo"
  dd if=/dev/zero bs=4096 count=16 of=/dev/fd/7 oflag=nonblock 2>/dev/null || true
  for signal in TERM HUP INT; do
    latencies=()
    for _ in $(seq "$runs"); do
      "$vurnu" --video=none --audio=none --data-dir="$repo/assets" --keys="$work/quit.keys" \
        --"$output"="$work/out.fifo" </dev/null >/dev/null 2>&1 &
      pid=$!
      sleep 0.3  # well inside the wait for the reader
      start=$EPOCHREALTIME
      kill -s "$signal" "$pid"
      wait "$pid" || { echo "$output SIG$signal: exit code $?" >&2; exit 1; }
      end=$EPOCHREALTIME
      latencies+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", (e - s) * 1000 }')")
    done
    sorted=$(printf '%s\n' "${latencies[@]}" | sort -g)
    median=$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")
    max=$(tail -n 1 <<<"$sorted")
    printf '%-17s %-7s %10s %10s\n' "${output}-fifo" "$signal" "$median" "$max"
  done
  exec 7<&-
done
