#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The real window under Xvfb: it opens with the title "Vurnujen talo" and the game's icon,
# shows the same title screen as a headless run, takes Esc and T from synthetic key presses,
# and ends in order with exit code 0 when the window is closed, also while the picture loader
# waits on its file.
#
# Usage: window_end_to_end.sh VURNU CLOSE_WINDOW_HELPER DATA_DIR WORK_DIR
# Exit code 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail

vurnu=$1
close_window=$2
data_dir=$3
work=$4

# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
# shellcheck source-path=SCRIPTDIR source=../../support/process_watch.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/process_watch.sh"
require_window_tools

rm -rf "$work"
mkdir -p "$work/reference"

# ---- The reference: a headless run through the same keys. Enter passes the opening picture
# (and is ignored at the title), Esc leaves the title, T goes from the hall to the next room.
# Its last three snapshots are the title, the hall and that room.
printf '\\r\n\\e\nT\n' >"$work/keys.txt"
"$vurnu" --video=none --audio=none --data-dir="$data_dir" --keys="$work/keys.txt" \
  --snapshot-dir="$work/reference" --transcript="$work/reference.txt" 2>"$work/reference.err" ||
  fail "the headless reference run failed: $(cat "$work/reference.err")"
snapshots=("$work/reference"/*.png)  # 0001.png, 0002.png, ... in order
((${#snapshots[@]} >= 3)) || fail "the reference run wrote only ${#snapshots[@]} snapshots"
title_png=${snapshots[-3]}
hall_png=${snapshots[-2]}
room_png=${snapshots[-1]}

# ---- The game in its window, on a private X server.
start_xvfb
start_game_window "$vurnu" --video=window --clock=virtual --audio=none --scale=1 \
  --data-dir="$data_dir" --transcript="$work/window.txt"

# The game's own icon, 64x64 (SDL sets none of its own).
if command -v xprop >/dev/null; then
  icon=$(xprop -id "$window" _NET_WM_ICON | head -c 200)
  [[ $icon == *"Icon (64 x 64)"* ]] || fail "the window has no 64x64 icon: ${icon:0:80}"
fi

# At scale 1 the 640x480 screen fills the window pixel for pixel.
wait_for_text_screen "$title_png" Return || fail "the window never showed the title screen"

xdotool key Escape
wait_for_text_screen "$hall_png" || fail "the window did not follow Esc to the hall"
xdotool key T
wait_for_text_screen "$room_png" || fail "the window did not follow T to the next room"

# ---- Closing the window ends the run in order.
"$close_window" "$window" || fail "could not ask the window to close"
wait_for_game_exit || fail "the game was still running 10 s after its window was closed"
((game_exit_code == 0)) ||
  fail "closing the window gave exit code $game_exit_code: $(cat "$work/window.err")"

# The window run printed exactly what the headless run did: the title, the hall, the next room.
diff -u "$work/reference.txt" "$work/window.txt" || fail "the window run's transcript differs"

# ---- Closing the window ends the run in order even while the picture loader waits on an image
# file whose bytes never come (a FIFO whose writer, this script, writes nothing).
mkdir -p "$work/waiting-data"
cp "$data_dir/vurnu.pal" "$work/waiting-data/"
mkfifo "$work/waiting-data/vurnu.kuv"
exec 3<>"$work/waiting-data/vurnu.kuv"
start_game_window "$vurnu" --video=window --clock=virtual --audio=none --scale=1 \
  --data-dir="$work/waiting-data"
wait_until_open "$game_pid" "$work/waiting-data/vurnu.kuv" ||
  fail "the loader never opened the image file"
"$close_window" "$window" || fail "could not ask the window to close"
wait_for_game_exit || fail "the game was still running 10 s after its window was closed"
((game_exit_code == 0)) ||
  fail "closing the window while loading gave exit code $game_exit_code: $(cat "$work/window.err")"
exec 3>&-

# ---- And while the transcript waits for a FIFO's reader that has stopped reading (this script,
# with the pipe filled first): the game waits at its first line, until the window is closed.
mkfifo "$work/stalled.txt"
exec 3<>"$work/stalled.txt"
dd if=/dev/zero bs=4096 count=16 of=/dev/fd/3 oflag=nonblock 2>/dev/null
start_game_window "$vurnu" --video=window --clock=virtual --audio=none --scale=1 \
  --data-dir="$data_dir" --keys=<(printf '\\r\n') --transcript="$work/stalled.txt"
sleep 1
# With its key script used up, a run that did not wait would have ended by now.
kill -0 "$game_pid" 2>/dev/null || fail "the game did not wait for the transcript's reader"
"$close_window" "$window" || fail "could not ask the window to close"
wait_for_game_exit ||
  fail "the game was still running 10 s after its window was closed, its transcript stalled"
((game_exit_code == 0)) ||
  fail "closing the window, transcript stalled: exit code $game_exit_code: $(cat "$work/window.err")"
exec 3>&-
echo "PASS"
