#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Key press to changed pixels under Xvfb: the game's window walking between the teleport hall
# and the hanged man's room (T, T, ...), real clock, no audio device, at a given window scale.
# With --code-lock, typing at the gold room's code lock instead: each digit typed into the line
# (the line input, whose keys come one at a time, against the rooms' keys that each print a
# room). With --dosbox, the same measurement of DOSBox running a small busy-polling DOS program
# (busy_poll_com.sh) that repaints a band of its 640x480 screen on every key.
#
# Usage: bench/window/key_to_pixels.sh [--dosbox|--code-lock] [--scale=N] [--presses=N]
#                                      [BUILD_DIR]
#   BUILD_DIR defaults to build/release; the scale to 1, the presses to 90.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
here=$repo/bench/window
scale=1
presses=90
dosbox=false
code_lock=false
build=$repo/build/release
for argument in "$@"; do
  case $argument in
    --dosbox) dosbox=true ;;
    --code-lock) code_lock=true ;;
    --scale=*) scale=${argument#--scale=} ;;
    --presses=*) presses=${argument#--presses=} ;;
    -*) echo "unknown option $argument" >&2; exit 2 ;;
    *) build=$argument ;;
  esac
done
timer=$build/bench/window/vurnu_key_to_pixels
vurnu=$build/src/app/vurnu
[[ -x $timer ]] || { echo "no $timer (build the release preset first; it needs libxtst-dev)" >&2; exit 2; }

work=$(mktemp -d)
# shellcheck source-path=SCRIPTDIR source=../../tests/frontend/window/xvfb_session.sh
source "$repo/tests/frontend/window/xvfb_session.sh"
require_window_tools
remove_work() { session_cleanup; rm -rf "$work"; }
start_xvfb
trap remove_work EXIT

if $dosbox; then
  command -v dosbox >/dev/null || { echo "dosbox is not installed" >&2; exit 2; }
  mkdir "$work/c"
  bash "$here/busy_poll_com.sh" "$work/c/POLL.COM"
  scaler=none
  ((scale == 2)) && scaler="normal2x forced"
  ((scale == 1 || scale == 2)) || { echo "DOSBox runs at scale 1 or 2 only" >&2; exit 2; }
  cat >"$work/dosbox.conf" <<CONF
[sdl]
fullscreen=false
output=surface
autolock=false
[render]
frameskip=0
aspect=false
scaler=$scaler
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c "$work/c"
c:
POLL.COM
exit
CONF
  SDL_AUDIODRIVER=dummy dosbox -conf "$work/dosbox.conf" -noconsole >"$work/window.out" 2>"$work/window.err" &
  # shellcheck disable=SC2034  # session_cleanup ends it
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --name '^DOSBox' | head -n 1) ||
    fail "no DOSBox window appeared: $(cat "$work/window.err")"
  timeout 10 xdotool windowfocus --sync "$window" || fail "could not focus DOSBox"
  sleep 3  # DOSBox boots, mounts and starts the program
  echo "DOSBox, busy-polling program, window $(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
  "$timer" --window="$window" --key=space --presses="$presses" --strip=0.70:0.90
  exit
fi

[[ -x $vurnu ]] || { echo "no $vurnu (build the release preset first)" >&2; exit 2; }
start_game_window "$vurnu" --video=window --clock=real --audio=none --scale="$scale" \
  --data-dir="$repo/assets" --transcript="$work/transcript.txt"
walk_to_title
walk_into_the_house
if $code_lock; then
  # T L I P L E: from the hall through five rooms into the gold room, each printed before the
  # next key.
  for exit_key in T L I P L E; do
    lines=$(wc -l <"$work/transcript.txt")
    xdotool key "shift+$exit_key"
    for _ in $(seq 100); do
      (($(wc -l <"$work/transcript.txt") > lines)) && break
      sleep 0.1
    done
  done
  sleep 1
  echo "vurnu, typing at the code lock, window scale $scale ($(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'))"
  # The typed line stands on the bottom rows; 60 digits keep it on one row.
  "$timer" --window="$window" --key=1 --presses="$((presses < 60 ? presses : 60))" --strip=0.80:1.00
  exit
fi
sleep 1
echo "vurnu, window scale $scale ($(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'))"
# The bottom rows of the transcript change with every room.
"$timer" --window="$window" --key=t --shift --presses="$presses" --strip=0.70:0.90
