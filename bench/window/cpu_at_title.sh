#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# CPU time of the whole vurnu process while its window waits for a key, under Xvfb with the
# real clock: user + system time from /proc over a quiet span, as a share of one core, and the
# times its threads woke up (voluntary and involuntary context switches) per second. The goal
# is below 1 %: a game waiting for a key sleeps.
#
# Usage: bench/window/cpu_at_title.sh [--in-room] [--audio=none|dummy] [VURNU] [SECONDS]
#   --in-room        waits in the teleport hall instead of at the title screen
#   --audio=dummy    plays on an audio device, SDL's dummy driver (default: no device)
#   VURNU defaults to build/release/src/app/vurnu, SECONDS to 10.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
in_room=false
audio=none
positional=()
for argument in "$@"; do
  case $argument in
    --in-room) in_room=true ;;
    --audio=none | --audio=dummy) audio=${argument#--audio=} ;;
    -*) echo "unknown option $argument" >&2; exit 2 ;;
    *) positional+=("$argument") ;;
  esac
done
vurnu=${positional[0]:-$repo/build/release/src/app/vurnu}
seconds=${positional[1]:-10}
[[ -x $vurnu ]] || { echo "no vurnu at $vurnu (build it first)" >&2; exit 2; }

work=$(mktemp -d)
# shellcheck source-path=SCRIPTDIR source=../../tests/frontend/window/xvfb_session.sh
source "$repo/tests/frontend/window/xvfb_session.sh"
require_window_tools
remove_work() { session_cleanup; rm -rf "$work"; }
start_xvfb
trap remove_work EXIT

audio_options=(--audio=none)
[[ $audio == dummy ]] && audio_options=(--audio=device)
SDL_AUDIODRIVER=dummy start_game_window "$vurnu" --video=window --clock=real "${audio_options[@]}" \
  --scale=1 --data-dir="$repo/assets" --transcript="$work/transcript.txt"
grep -q 'no audio device' "$work/window.err" && fail "no audio device: $(cat "$work/window.err")"

walk_to_title
place="the title"
if $in_room; then
  place="the teleport hall"
  walk_into_the_house
fi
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
wake_ups() {
  # Every thread's context switches, those that ended before the span included.
  cat /proc/"$game_pid"/task/*/status | awk '/ctxt_switches/ { total += $2 } END { print total }'
}
start_ticks=$(cpu_ticks)
start_wake_ups=$(wake_ups)
start_ns=$(date +%s%N)
sleep "$seconds"
end_ticks=$(cpu_ticks)
end_wake_ups=$(wake_ups)
end_ns=$(date +%s%N)

awk -v ticks=$((end_ticks - start_ticks)) -v hz="$clock_ticks" -v ns=$((end_ns - start_ns)) \
  -v wake_ups=$((end_wake_ups - start_wake_ups)) -v place="$place" -v audio="$audio" \
  'BEGIN {
     cpu_s = ticks / hz; wall_s = ns / 1e9;
     printf "window at %s, audio %s: %.3f s CPU in %.2f s wall = %.2f %% of one core " \
            "(goal < 1 %%), %.1f wake-ups a second\n",
            place, audio, cpu_s, wall_s, 100 * cpu_s / wall_s, wake_ups / wall_s
   }'

kill -TERM "$game_pid"  # ends the run in order
wait "$game_pid" || true
game_pid=
