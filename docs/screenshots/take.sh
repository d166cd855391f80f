#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Takes the README's screenshots from the real window at --scale=1 under a private Xvfb: the
# window's own pixels at the title picture, the title screen and a few rooms into the game.
# Each is taken once the window shows what a headless run snapshots at that wait.
#
# Usage: docs/screenshots/take.sh BUILD_DIR    (e.g. build/release)
# Needs Xvfb, xdotool and ImageMagick.
set -euo pipefail

if (($# != 1)); then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
vurnu=$(cd "$1" && pwd)/src/app/vurnu
data_dir=$repo/assets
[[ -x $vurnu ]] || {
  echo "no game at $vurnu: build it first" >&2
  exit 1
}

work=$(mktemp -d)
# shellcheck source-path=SCRIPTDIR source=../../tests/frontend/window/xvfb_session.sh
source "$repo/tests/frontend/window/xvfb_session.sh"
require_window_tools
trap 'session_cleanup; rm -rf "$work"' EXIT

# The walk: Enter at the picture, Esc at the title, then three rooms (T, L, I).
printf '\\r\n\\e\nT\nL\nI\n' >"$work/keys.txt"
mkdir "$work/reference"
"$vurnu" --video=none --audio=none --data-dir="$data_dir" --keys="$work/keys.txt" \
  --snapshot-dir="$work/reference" 2>/dev/null
reference() { printf '%s/reference/%04d.png' "$work" "$1"; }

start_xvfb
trap 'session_cleanup; rm -rf "$work"' EXIT
start_game_window "$vurnu" --video=window --clock=virtual --audio=none --scale=1 \
  --data-dir="$data_dir"

# Keeps the window's last matching screenshot, without the PNG's time stamps.
keep() {
  convert "$work/shot.png" -strip "$here/$1"
  echo "wrote docs/screenshots/$1"
}

wait_for_picture_screen "$(reference 1)" || fail "the window never showed the title picture"
keep title-picture.png
xdotool key Return
wait_for_text_screen "$(reference 2)" || fail "the window never showed the title screen"
keep title-screen.png
xdotool key Escape
wait_for_text_screen "$(reference 3)" || fail "the window never showed the hall"
step=4
for key in T L I; do
  xdotool key "$key"
  wait_for_text_screen "$(reference "$step")" || fail "the window did not follow $key"
  step=$((step + 1))
done
keep a-room.png

# Q leaves the game; Esc passes the credits and Enter the final screen.
xdotool key Q
xdotool key Escape
xdotool key Return
wait_for_game_exit || fail "the game did not end"
