#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows build under Wine against the Linux build: start-up to the first frame in the
# window (under Xvfb, from the start of the process until its window is shown, which it is
# once the first frame is drawn) and the whole winning game headless on the virtual clock
# (start to exit). The median of RUNS runs each, in milliseconds.
# Wants WINEPREFIX set to a prefix that `wine wineboot -i` has made.
# Usage: bench/windows/wine_figures.sh LINUX_VURNU VURNU_EXE [RUNS]
#   VURNU_EXE: vurnu.exe in the unpacked zip, beside SDL2.dll and the data files
set -euo pipefail
linux_vurnu=$(realpath "$1")
windows_vurnu=$(realpath "$2")
runs=${3:-5}
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
export WINEDEBUG=-all
# shellcheck source=../../tests/frontend/window/xvfb_session.sh
source "$repo/tests/frontend/window/xvfb_session.sh"
trap 'session_cleanup; wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
printf '%s\n' '\r' '\e' T L I P L E 'QX62N48D\r' '\e' '\e' '\r' >"$work/winning.keys"
printf '%s\n' '{wait 60000}' >"$work/title.keys"

now_ms() { date +%s%3N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# first_frame_ms COMMAND...: one run's start to its visible window.
first_frame_ms() {
  local started shown
  started=$(now_ms)
  "$@" --video=window --audio=none --scale=1 --keys="$work/title.keys" >/dev/null 2>&1 &
  game_pid=$!
  until xdotool search --onlyvisible --name '^Vurnujen talo$' >/dev/null 2>&1; do
    if (($(now_ms) - started > 30000)); then
      echo "no window after 30 s" >&2
      exit 1
    fi
    sleep 0.002
  done
  shown=$(now_ms)
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=
  echo $((shown - started))
}

winning_game_ms() {
  local started
  started=$(now_ms)
  "$@" --video=none --audio=none --keys="$work/winning.keys" >/dev/null
  echo $(($(now_ms) - started))
}

start_xvfb
# A Wine session started without this display would take the window's start: none may run.
wineserver -k 2>/dev/null || true
# One Wine session for every run, as a player's desktop has; ended with the script.
wineserver -p60
for build in linux windows; do
  if [[ $build == linux ]]; then command=("$linux_vurnu" --data-dir="$repo/assets")
  else command=(wine "$windows_vurnu"); fi
  first_frame_ms "${command[@]}" >/dev/null  # warms the file cache
  frame=$(for _ in $(seq "$runs"); do first_frame_ms "${command[@]}"; done | median)
  game=$(for _ in $(seq "$runs"); do winning_game_ms "${command[@]}"; done | median)
  echo "$build: first frame $frame ms, winning game $game ms (median of $runs)"
done
