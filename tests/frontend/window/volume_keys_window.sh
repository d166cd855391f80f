#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The volume's keys in the window under Xvfb, heard through --record-audio on SDL's dummy audio
# driver: Ctrl+Down pressed ten times while the opening tune plays silences the rest of it.
#
# Usage: volume_keys_window.sh VURNU DATA_DIR WORK_DIR
# Exit code 77 (skipped) when Xvfb, xdotool, ImageMagick or python3 is missing.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=../../support/test_arguments.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/test_arguments.sh" "$@"
# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
require_window_tools
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }

start_xvfb
SDL_AUDIODRIVER=dummy start_game_window "$vurnu" --video=window --scale=1 \
  --data-dir="$data_dir" --record-audio="$work/heard.wav"
sleep 0.5  # into the tune
for _ in $(seq 10); do xdotool key ctrl+Down; done
sleep 3
kill -TERM "$game_pid"
wait_for_game_exit || fail "the game did not end after SIGTERM"

# The loudest sample of the tune's first 0.3 s, and of its last second (2 to 3 s).
read -r early late < <(python3 - "$work/heard.wav" <<'PY'
import struct, sys, wave
with wave.open(sys.argv[1]) as wav:
    rate = wav.getframerate()
    frames = wav.readframes(wav.getnframes())
samples = struct.unpack("<%dh" % (len(frames) // 2), frames)
loudest = lambda begin, end: max((abs(s) for s in samples[int(begin * rate):int(end * rate)]), default=0)
print(loudest(0, 0.3), loudest(2.0, 3.0))
PY
)
((early > 8000)) || fail "the tune did not sound at first (loudest sample $early)"
((late == 0)) || fail "the tune still sounded after ten Ctrl+Down (loudest sample $late)"
echo "PASS"
