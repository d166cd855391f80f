#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# What an audio device costs while nothing sounds, and what closing it costs when sound starts:
# the window waiting in the teleport hall for SECONDS (default 20) without a device and with
# SDL's dummy driver (CPU share and wake-ups a second; the goal is the same figures for both),
# then PlayMusic to the first note on the device, with the device closed and still open (the
# goal: within one clock tick, 54.9 ms, with it closed).
#
# Usage: bench/audio/device_idle.sh [BUILD_DIR] [SECONDS]   (BUILD_DIR defaults to build/release)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build/release}
seconds=${2:-20}
latency=$build/bench/audio/vurnu_first_note_latency
[[ -x $latency ]] || { echo "no $latency (build the release preset first)" >&2; exit 2; }

for audio in none dummy; do
  "$repo/bench/window/cpu_at_title.sh" --in-room --audio="$audio" "$build/src/app/vurnu" "$seconds"
done
SDL_AUDIODRIVER=dummy "$latency" --trials=20
