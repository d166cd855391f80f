#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The window remembers its size and fullscreen state in $XDG_STATE_HOME/vurnu/window.state
# from one run to the next, under Xvfb: a size the player gave the window comes back, so does
# fullscreen (with the size to come back to), --scale still wins, and a damaged file is left
# aside for the default window.
#
# Usage: window_state.sh VURNU DATA_DIR WORK_DIR
# Exit code 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=../../support/test_arguments.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/test_arguments.sh" "$@"
# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
require_window_tools

export XDG_STATE_HOME=$work/state
state=$XDG_STATE_HOME/vurnu/window.state
mkdir -p "$work/home"
export HOME=$work/home

# play [OPTIONS...]: the game in its window; `size` is the window's size once it shows.
play() {
  start_game_window "$vurnu" --video=window --clock=virtual --audio=none \
    --data-dir="$data_dir" "$@"
  sleep 0.5  # the window manager's part, were there one
  size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
}
# Out of the game by its own keys: Enter at the picture, Esc, Q, Esc and Enter.
leave() {
  for key in Return Escape Q Escape Return; do
    xdotool key "$key"
    sleep 0.3
  done
  wait_for_game_exit || fail "the game did not end"
  ((game_exit_code == 0)) || fail "exit code $game_exit_code: $(cat "$work/window.err")"
}
expect_state() {
  grep -qxF "width = $1" "$state" && grep -qxF "height = $2" "$state" &&
    grep -qxF "fullscreen = $3" "$state" || fail "the state file holds: $(cat "$state")"
}

start_xvfb
play
[[ $size == 640x480 ]] || fail "the first window is $size, not 640x480"
timeout 10 xdotool windowsize "$window" 900 700 || fail "could not resize the window"
sleep 0.5
leave
expect_state 900 700 no
[[ -z $(find "$XDG_STATE_HOME" -type f ! -name window.state) ]] || fail "files left beside it"
[[ -z $(find "$HOME" -mindepth 1) ]] || fail "something was written into the home"

play
[[ $size == 900x700 ]] || fail "the remembered size was not taken: $size"
xdotool key alt+Return
sleep 0.5
leave
expect_state 900 700 yes

play
[[ $size == 1280x1024 ]] || fail "the remembered fullscreen was not taken: $size"
xdotool key alt+Return
sleep 0.5
size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[[ $size == 900x700 ]] || fail "out of fullscreen the window is $size, not the remembered 900x700"
leave
expect_state 900 700 no

play --scale=1
[[ $size == 640x480 ]] || fail "--scale=1 did not win over the remembered size: $size"
leave

printf 'width = 900\nheight = 7' >"$state"
play
[[ $size == 640x480 ]] || fail "with a damaged state file the window is $size, not 640x480"
leave
expect_state 640 480 no
echo PASS
