#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Ctrl+F5 in the real window under Xvfb: each press writes the screen as it stands, in the
# mode's own pixels and as a palette PNG, the same picture the snapshots write, as a new file
# in $XDG_PICTURES_DIR/vurnu; the game goes on as if no key had been pressed.
#
# Usage: screenshot_key.sh VURNU DATA_DIR WORK_DIR
# Exit code 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=../../support/test_arguments.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/test_arguments.sh" "$@"
# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
require_window_tools

# The reference: the picture and the title screen as the snapshots write them.
printf '\\r\n\\e\n' >"$work/keys.txt"
"$vurnu" --video=none --audio=none --data-dir="$data_dir" --keys="$work/keys.txt" \
  --snapshot-dir="$work/reference" 2>"$work/reference.err" ||
  fail "the headless reference run failed: $(cat "$work/reference.err")"
picture_png=$work/reference/0001.png
title_png=$work/reference/0002.png

pictures=$work/pictures
shots=$pictures/vurnu
# wait_for_shots COUNT: until the folder holds COUNT screenshots.
wait_for_shots() {
  for _ in $(seq 100); do
    (($(find "$shots" -name 'vurnu-*.png' 2>/dev/null | wc -l) >= $1)) && return 0
    sleep 0.1
  done
  return 1
}
# same_as_snapshot SHOT REFERENCE: the same size, a palette image, and every pixel the same.
same_as_snapshot() {
  local size differing
  size=$(identify -format '%wx%h %[png:IHDR.color-type-orig]' "$1")
  [[ $size == "$(identify -format '%wx%h' "$2") 3" ]] || fail "$1 is $size, not like $2"
  differing=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [[ $differing == 0 ]] || fail "$1 differs from $2 in $differing pixels"
}

start_xvfb
mkdir -p "$work/home"
HOME=$work/home XDG_PICTURES_DIR=$pictures start_game_window "$vurnu" --video=window \
  --clock=virtual --audio=none --scale=1 --data-dir="$data_dir" \
  --record-keys="$work/keys-seen.txt"

wait_for_picture_screen "$picture_png" || fail "the window never showed the title picture"
xdotool key ctrl+F5
wait_for_shots 1 || fail "Ctrl+F5 wrote no screenshot: $(cat "$work/window.err")"
same_as_snapshot "$(find "$shots" -name 'vurnu-*.png')" "$picture_png"

xdotool key Return
wait_for_text_screen "$title_png" || fail "the window did not follow Enter to the title screen"
before=$(find "$shots" -name 'vurnu-*.png')
# Two presses within a second are two files.
xdotool key ctrl+F5 ctrl+F5
wait_for_shots 3 || fail "two more presses of Ctrl+F5 did not write two more screenshots"
for shot in "$shots"/vurnu-*.png; do
  [[ $shot == "$before" ]] || same_as_snapshot "$shot" "$title_png"
done

# The game never saw the key: Esc still leads into the house, and Q, Esc, Enter out of it.
xdotool key Escape
sleep 0.5
xdotool key Q
sleep 0.5
xdotool key Escape
sleep 0.5
xdotool key Return
wait_for_game_exit || fail "the game did not end after Q, Esc and Enter"
((game_exit_code == 0)) || fail "exit code $game_exit_code: $(cat "$work/window.err")"
# Every key the game received, as the recorder wrote them: the screenshot key is none of them.
seen=$(grep -v '^#' "$work/keys-seen.txt" | tr -d '\n')
[[ $seen == *Q* && $seen != *F5* && $seen != *"scan 62"* ]] ||
  fail "the game received other keys than Enter, Esc, Q, Esc and Enter: $seen"
grep -q "vurnu: screenshot $shots/vurnu-" "$work/window.err" ||
  fail "the game did not say where the screenshots went"
[[ ! -e $work/home/Pictures ]] || fail "a folder was made in the home instead"
echo PASS
