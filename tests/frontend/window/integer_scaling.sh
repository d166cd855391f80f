#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# --scaling=integer in the real window under Xvfb: the screen's pixels at whole multiples only,
# nearest-neighbour, centred in black: the title picture (320x200) three across and four down
# in a 1280x960 window, the title screen (640x480) twice, and once in a window resized to
# 1000x700, where the sharp scaling would stretch it.
#
# Usage: integer_scaling.sh VURNU DATA_DIR WORK_DIR
# Exit code 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=../../support/test_arguments.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/test_arguments.sh" "$@"
# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
require_window_tools

printf '\\r\n' >"$work/keys.txt"
"$vurnu" --video=none --audio=none --data-dir="$data_dir" --keys="$work/keys.txt" \
  --snapshot-dir="$work/reference" 2>"$work/reference.err" ||
  fail "the headless reference run failed: $(cat "$work/reference.err")"

# in_black SNAPSHOT WIDTHxHEIGHT WINDOW_W WINDOW_H OUTPUT: the snapshot scaled nearest-neighbour
# and centred in black, as the window should show it.
in_black() {
  convert "$1" -filter point -resize "$2!" -background black -gravity center \
    -extent "$3x$4" "$5"
}
in_black "$work/reference/0001.png" 960x800 1280 960 "$work/picture.png"
in_black "$work/reference/0002.png" 1280x960 1280 960 "$work/title.png"
in_black "$work/reference/0002.png" 640x480 1000 700 "$work/title-small.png"

start_xvfb
start_game_window "$vurnu" --video=window --clock=virtual --audio=none --scale=2 \
  --scaling=integer --data-dir="$data_dir"
# Nearest-neighbour all the way: nothing but the renderer's rounding may differ.
wait_for_screen "$work/picture.png" 10 0 ||
  fail "the title picture is not at whole multiples (see $work/last-shot.png)"
xdotool key Return
wait_for_screen "$work/title.png" 10 0 || fail "the title screen is not at twice its size"
timeout 10 xdotool windowsize "$window" 1000 700 || fail "could not resize the window"
wait_for_screen "$work/title-small.png" 10 0 ||
  fail "in 1000x700 the title screen is not at its own size in black"
echo PASS
