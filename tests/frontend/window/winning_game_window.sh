#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The whole winning game in the real window under Xvfb, played with synthetic key presses: the
# window shows what a headless run of the same keys snapshots at every wait (the title picture,
# the title screen, each room, the code lock's prompt, the victory, the credits, the final
# screen), the run prints the same transcript, and it ends by itself with exit code 0. Both runs
# are in LANGUAGE (fi, the default, or en).
#
# Usage: winning_game_window.sh VURNU DATA_DIR WORK_DIR [LANGUAGE]
# Exit code 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=../../support/test_arguments.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/test_arguments.sh" "$@"
language=--language=${4:-fi}

# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
require_window_tools

mkdir -p "$work/reference"

# ---- The reference: a headless run of the winning walk, one key per wait. Its snapshots are
# the picture, the title, the hall, five rooms, the gold room's "? " prompt, the victory, the
# credits and the final screen.
exits=(T L I P L E)
door_code=QX62N48D
{
  printf '\\r\n\\e\n'
  printf '%s\n' "${exits[@]}"
  printf '%s\\r\n\\e\n\\e\n\\r\n' "$door_code"
} >"$work/keys.txt"
"$vurnu" --video=none --audio=none --data-dir="$data_dir" "$language" --keys="$work/keys.txt" \
  --snapshot-dir="$work/reference" --transcript="$work/reference.txt" 2>"$work/reference.err" ||
  fail "the headless reference run failed: $(cat "$work/reference.err")"
snapshots=("$work/reference"/*.png)  # 0001.png, 0002.png, ... in order
((${#snapshots[@]} == 12)) || fail "the reference run wrote ${#snapshots[@]} snapshots, not 12"
picture_png=${snapshots[0]}
title_png=${snapshots[1]}
hall_png=${snapshots[2]}
room_pngs=("${snapshots[@]:3:5}")
gold_room_png=${snapshots[8]}
victory_png=${snapshots[9]}
credits_png=${snapshots[10]}
final_png=${snapshots[11]}
[[ $(identify -format %wx%h "$picture_png") == 320x200 ]] ||
  fail "the first reference snapshot is not the 320x200 title picture"

# ---- The same walk in the window.
start_xvfb
start_game_window "$vurnu" --video=window --clock=virtual --audio=none --scale=1 \
  --data-dir="$data_dir" "$language" --transcript="$work/window.txt"

wait_for_picture_screen "$picture_png" || fail "the window never showed the title picture"
# The tolerance still tells pictures apart: the same picture moved by one of its pixels fails.
cp "$work/shot.png" "$work/window-picture.png"
convert "$picture_png" -roll +1+0 "$work/picture-moved.png"
scale_like_window "$work/picture-moved.png" "$work/picture-moved-as-window.png"
moved_differing=$(compare -metric AE -fuzz 10% "$work/window-picture.png" \
  "$work/picture-moved-as-window.png" null: 2>&1) || true
if ! [[ $moved_differing =~ ^[0-9]+$ ]] || ((moved_differing <= picture_max_differing)); then
  fail "the picture comparison passes a moved picture ($moved_differing pixels differ)"
fi

xdotool key Return
wait_for_text_screen "$title_png" || fail "the window did not follow Enter to the title screen"
xdotool key Escape
wait_for_text_screen "$hall_png" || fail "the window did not follow Esc to the hall"

for i in "${!exits[@]}"; do
  xdotool key "${exits[i]}"
  if ((i + 1 < ${#exits[@]})); then
    wait_for_text_screen "${room_pngs[i]}" ||
      fail "the window did not follow exit ${exits[i]} (step $((i + 1))) to the next room"
  fi
done
wait_for_text_screen "$gold_room_png" || fail "the window never showed the gold room's prompt"

# Letters and digits come as the window's text input; each must arrive once.
xdotool type --delay 50 "$door_code"
xdotool key Return
wait_for_text_screen "$victory_png" || fail "the window did not show the victory after the code"
xdotool key Escape
wait_for_text_screen "$credits_png" || fail "the window did not follow Esc to the credits"
xdotool key Escape
wait_for_text_screen "$final_png" || fail "the window did not follow Esc to the final screen"
xdotool key Return

# ---- Enter at the final screen ends the program in order.
wait_for_game_exit || fail "the game was still running 10 s after Enter at the final screen"
((game_exit_code == 0)) ||
  fail "the game ended with exit code $game_exit_code: $(cat "$work/window.err")"

diff -u "$work/reference.txt" "$work/window.txt" || fail "the window run's transcript differs"
echo "PASS"
