#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fullscreen on a bare X server (Xvfb with no window manager): Alt+Enter makes the window cover
# the whole screen and show the whole game screen in it, scaled and letterboxed, never a
# magnified corner; Alt+Enter again gives back the window as it was. --fullscreen starts so.
#
# Usage: fullscreen_without_wm.sh VURNU DATA_DIR WORK_DIR
# Exit code 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=../../support/test_arguments.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/test_arguments.sh" "$@"

# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
require_window_tools

mkdir -p "$work/reference"

# ---- The title screen as a headless run snapshots it, and as it must fill the 1280x1024
# screen: 640x480 doubled, centred between black bars of 32 rows.
printf '\\r\n' >"$work/keys.txt"
"$vurnu" --video=none --audio=none --data-dir="$data_dir" --keys="$work/keys.txt" \
  --snapshot-dir="$work/reference" 2>"$work/reference.err" ||
  fail "the headless reference run failed: $(cat "$work/reference.err")"
snapshots=("$work/reference"/*.png)
title_png=${snapshots[-1]}
convert "$title_png" -filter point -resize 200% -background black -gravity center \
  -extent 1280x1024 "$work/title-fullscreen.png"

# The whole screen shows REFERENCE (within the renderer's rounding).
screen_shows() {
  local differing
  import -window root "$work/screen.png" 2>/dev/null || return 1
  differing=$(compare -metric AE -fuzz 10% "$work/screen.png" "$1" null: 2>&1) || true
  [[ $differing =~ ^[0-9]+$ ]] && ((differing == 0))
}

wait_for_whole_screen() {
  for _ in $(seq 100); do
    screen_shows "$1" && return 0
    sleep 0.1
  done
  cp "$work/screen.png" "$work/last-screen.png" 2>/dev/null || true
  return 1
}

geometry() {
  xdotool getwindowgeometry "$window" | awk '/Position/ { print $2 } /Geometry/ { print $2 }' |
    paste -sd ' '
}

start_xvfb  # 1280x1024, and no window manager
start_game_window "$vurnu" --video=window --clock=virtual --audio=none --scale=1 \
  --data-dir="$data_dir"
wait_for_text_screen "$title_png" Return || fail "the window never showed the title screen"
windowed=$(geometry)

xdotool key alt+Return
wait_for_whole_screen "$work/title-fullscreen.png" ||
  fail "after Alt+Enter the screen does not show the whole title screen (see last-screen.png)"
[[ $(geometry) == "0,0 1280x1024" ]] || fail "the fullscreen window is at $(geometry)"

xdotool key alt+Return
wait_for_text_screen "$title_png" || fail "after a second Alt+Enter the window lost its picture"
[[ $(geometry) == "$windowed" ]] || fail "the window came back at $(geometry), not $windowed"

kill "$game_pid"
wait_for_game_exit || fail "the game did not end on SIGTERM"

# ---- Started fullscreen: the same whole screen from the first frame on.
start_game_window "$vurnu" --video=window --clock=virtual --audio=none --fullscreen \
  --data-dir="$data_dir"
xdotool key Return
wait_for_whole_screen "$work/title-fullscreen.png" ||
  fail "--fullscreen does not show the whole title screen (see last-screen.png)"
kill "$game_pid"
wait_for_game_exit || fail "the game did not end on SIGTERM"
echo "PASS"
