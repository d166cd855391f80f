#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Regenerates the window's icon, vurnu-64.png, from the desktop icon vurnu.svg: 64x64 pixels,
# which the build embeds into the game (src/frontend/window/window_icon.cpp).
#
#   assets/desktop/generate-icon.sh
#
# Needs rsvg-convert (Debian: librsvg2-bin).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
command -v rsvg-convert >/dev/null || { echo "$0: rsvg-convert is missing" >&2; exit 1; }
rsvg-convert --width 64 --height 64 "$here/vurnu.svg" --output "$here/vurnu-64.png"
