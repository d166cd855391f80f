#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# CPU time of the whole vurnu process while its window waits at the title screen, under Xvfb
# with the real clock: user + system time from /proc over a quiet span, as a share of one core.
# The goal is below 1 %: a game waiting for a key sleeps.
#
# Usage: bench/window/cpu_at_title.sh [VURNU] [SECONDS]
#   VURNU defaults to build/release/src/app/vurnu, SECONDS to 10.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
vurnu=${1:-$repo/build/release/src/app/vurnu}
seconds=${2:-10}
[[ -x $vurnu ]] || { echo "no vurnu at $vurnu (build it first)" >&2; exit 2; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d)
display_number=90
while [[ -e /tmp/.X11-unix/X$display_number || -e /tmp/.X$display_number-lock ]]; do
  ((display_number++))
done
export DISPLAY=:$display_number
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
game_pid=
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do
  xdotool getmouselocation >/dev/null 2>&1 && break
  sleep 0.1
done

"$vurnu" --video=window --clock=real --audio=none --scale=1 --data-dir="$repo/assets" \
  --transcript="$work/transcript.txt" >"$work/out.txt" 2>"$work/err.txt" &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Vurnujen talo$' | head -n 1) ||
  { echo "no window appeared: $(cat "$work/err.txt")" >&2; exit 1; }
timeout 10 xdotool windowfocus --sync "$window"

# Enter passes the opening picture; the title's last line says the game waits for Esc.
for _ in $(seq 60); do
  grep -q 'Paina ESC jatkaaksesi' "$work/transcript.txt" 2>/dev/null && break
  xdotool key Return
  sleep 0.5
done
grep -q 'Paina ESC jatkaaksesi' "$work/transcript.txt" ||
  { echo "the title screen never came" >&2; exit 1; }
sleep 2  # let the last redraw and any music still playing finish

clock_ticks=$(getconf CLK_TCK)
cpu_ticks() {
  # Fields 14 and 15 of /proc/PID/stat (utime, stime), counted after the command name.
  local stat
  stat=$(<"/proc/$game_pid/stat")
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))
}
start_ticks=$(cpu_ticks)
start_ns=$(date +%s%N)
sleep "$seconds"
end_ticks=$(cpu_ticks)
end_ns=$(date +%s%N)

awk -v ticks=$((end_ticks - start_ticks)) -v hz="$clock_ticks" -v ns=$((end_ns - start_ns)) \
  'BEGIN {
     cpu_s = ticks / hz; wall_s = ns / 1e9;
     printf "window at the title: %.3f s CPU in %.2f s wall = %.2f %% of one core (goal < 1 %%)\n",
            cpu_s, wall_s, 100 * cpu_s / wall_s
   }'

kill -TERM "$game_pid"  # ends the run in order
wait "$game_pid" || true
game_pid=
