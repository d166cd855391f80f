#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Regenerates the title picture: vurnu-title.svg -> vurnu-title.png (320x200, 256 colours)
# -> ../vurnu.pal and ../vurnu.kuv, through the project's own vurnu-picture.
#
#   assets/title/generate.sh BUILD_DIR
#
# BUILD_DIR is a configured and built vurnu build directory (it holds
# tools/picture/vurnu-picture). Needs rsvg-convert (Debian: librsvg2-bin) and pngquant.
set -eu

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
tool=$1/tools/picture/vurnu-picture
here=$(cd "$(dirname "$0")" && pwd)
for program in rsvg-convert pngquant; do
  command -v "$program" >/dev/null || { echo "$0: $program is missing" >&2; exit 1; }
done
[ -x "$tool" ] || { echo "$0: $tool is missing; build vurnu-picture first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The SVG is drawn on a 320x240 square-pixel canvas and asks not to keep its aspect, so
# rendering it at 320x200 gives mode 13's tall pixels directly.
rsvg-convert --width 320 --height 200 "$here/vurnu-title.svg" --output "$work/truecolour.png"

# 256 colours; posterize 2 keeps the palette to what a 6-bit DAC can show, so the quantizer
# chooses among colours that survive the import unchanged.
pngquant --force --speed 1 --posterize 2 --strip --output "$here/vurnu-title.png" 256 \
  "$work/truecolour.png"

"$tool" import "$here/vurnu-title.png" "$here/../vurnu"
echo "wrote $here/vurnu-title.png, $(cd "$here/.." && pwd)/vurnu.pal and vurnu.kuv"
