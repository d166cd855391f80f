#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The volume's keys in a real terminal (tmux), heard through --record-audio on SDL's dummy
# audio driver: Ctrl+Down pressed ten times while the opening tune plays silences the rest of
# it; Ctrl+Del then is said on the screen's last row.
# Usage: volume_keys_terminal.sh VURNU DATA_DIR WORK_DIR. Exit 77: no tmux or python3 here.
set -euo pipefail
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed"; exit 77; }
command -v python3 >/dev/null 2>&1 || { echo "python3 is not installed"; exit 77; }

# shellcheck source-path=SCRIPTDIR source=../../support/test_arguments.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/test_arguments.sh" "$@"

tmux_command=(tmux -S "$work/tmux.socket" -f /dev/null)
fail() {
  echo "FAIL: $*"
  exit 1
}
trap '"${tmux_command[@]}" kill-server >/dev/null 2>&1 || true' EXIT
trap 'exit 1' TERM INT HUP

"${tmux_command[@]}" new-session -d -s game -x 100 -y 40 \
  "env -i PATH=/usr/bin:/bin HOME=$work TERM=screen LANG=C.UTF-8 SDL_AUDIODRIVER=dummy \
    bash -c 'echo \$\$ >$work/pid; exec $vurnu --video=terminal --data-dir=$data_dir \
    --record-audio=$work/heard.wav'; sleep 60"
for _ in $(seq 100); do
  [[ -s $work/heard.wav ]] && break
  sleep 0.05
done
sleep 0.5  # into the tune
for _ in $(seq 10); do "${tmux_command[@]}" send-keys -t game C-Down; done
for _ in $(seq 150); do
  "${tmux_command[@]}" capture-pane -p -t game | grep -qF $'\u2580' && break  # the picture
  sleep 0.1
done
# On the game's screen the terminal says what a volume key did on its last row, for a moment.
"${tmux_command[@]}" send-keys -t game C-Delete
for _ in $(seq 20); do
  "${tmux_command[@]}" capture-pane -p -t game | tail -n 1 | grep -qF "sound off" && break
  sleep 0.1
done
"${tmux_command[@]}" capture-pane -p -t game | tail -n 1 | grep -qF "sound off" ||
  fail "the terminal did not say the sound is off: $("${tmux_command[@]}" capture-pane -p -t game | tail -n 1)"
sleep 1
kill -TERM "$(cat "$work/pid")"
for _ in $(seq 100); do
  kill -0 "$(cat "$work/pid")" 2>/dev/null || break
  sleep 0.1
done

# The loudest sample of the tune's first 0.4 s, and of its last second (2 to 3 s).
read -r early late < <(python3 - "$work/heard.wav" <<'PY'
import struct, sys, wave
with wave.open(sys.argv[1]) as wav:
    rate = wav.getframerate()
    frames = wav.readframes(wav.getnframes())
samples = struct.unpack("<%dh" % (len(frames) // 2), frames)
loudest = lambda begin, end: max((abs(s) for s in samples[int(begin * rate):int(end * rate)]), default=0)
print(loudest(0, 0.4), loudest(2.0, 3.0))
PY
)
((early > 8000)) || fail "the tune did not sound at first (loudest sample $early)"
((late == 0)) || fail "the tune still sounded after ten Ctrl+Down (loudest sample $late)"
echo "PASS"
