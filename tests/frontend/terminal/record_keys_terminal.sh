#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The key recorder in a real terminal (tmux): the winning game played on the real clock with
# keys sent as a player types them (two exits sent in one write, Esc typed ahead while the
# victory tunes play), with --record-keys; the recorded keys played back headless on the
# virtual clock print the same transcript and show the same screens.
# Usage: record_keys_terminal.sh VURNU DATA_DIR WORK_DIR. Exit 77: no tmux here.
set -euo pipefail
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed"; exit 77; }

# shellcheck source-path=SCRIPTDIR source=../../support/test_arguments.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/test_arguments.sh" "$@"
# shellcheck source-path=SCRIPTDIR source=../../support/record_keys_replay.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/record_keys_replay.sh"

tmux_command=(tmux -S "$work/tmux.socket" -f /dev/null)
fail() {
  echo "FAIL: $*"
  exit 1
}
trap '"${tmux_command[@]}" kill-server >/dev/null 2>&1 || true' EXIT
trap 'exit 1' TERM INT HUP  # a test runner's time-out still takes the tmux server down

send() { "${tmux_command[@]}" send-keys -t game "$@"; }

# Waits up to 20 s for the played run's transcript to hold TEXT (a fixed string).
wait_for_transcript() {
  for _ in $(seq 200); do
    grep -qF -- "$1" "$work/played.txt" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the transcript never showed \"$1\""
}

# Waits until the transcript has more lines than LINES.
wait_for_more_than() {
  for _ in $(seq 200); do
    (($(wc -l <"$work/played.txt") > $1)) && return 0
    sleep 0.1
  done
  fail "the game did not answer a key; the transcript ends: $(tail -n 3 "$work/played.txt")"
}

"${tmux_command[@]}" new-session -d -s game -x 100 -y 40 \
  "env -i PATH=/usr/bin:/bin HOME=$work TERM=screen LANG=C.UTF-8 $vurnu --video=terminal \
    --audio=none --data-dir=$data_dir --transcript=$work/played.txt \
    --snapshot-dir=$work/played --record-keys=$work/played.keys; echo \$? >$work/exit-code; \
    sleep 60"
for _ in $(seq 150); do
  "${tmux_command[@]}" capture-pane -p -t game | grep -qF $'\u2580' && break  # the picture
  sleep 0.1
done
send Enter
wait_for_transcript "Paina ESC jatkaaksesi"
sleep 0.3
send Escape
wait_for_transcript "Mene teleporttiin"
sleep 0.3  # Esc and a letter within 25 ms would be Alt with the letter
lines=$(wc -l <"$work/played.txt")
send T L  # one write: the second key is typed while the game prints the first's room
wait_for_more_than "$((lines + 1))"
for key in I P L; do
  lines=$(wc -l <"$work/played.txt")
  send "$key"
  wait_for_more_than "$lines"
done
send E
wait_for_transcript "kultaa"
send -l QX62N48D
sleep 0.3
send Enter  # the victory tunes begin: the Esc after it is typed ahead
sleep 0.3
send Escape
wait_for_transcript "PAINA ESC JATKAAKSESI"
sleep 0.3
send Escape
wait_for_transcript "Paina enteriä"
sleep 0.3
send Enter
for _ in $(seq 100); do
  [[ -s $work/exit-code ]] && break
  sleep 0.1
done
[[ $(cat "$work/exit-code" 2>/dev/null) == 0 ]] ||
  fail "the game did not end with exit code 0: $(cat "$work/exit-code" 2>/dev/null)"

grep -qE '^(\{wait [0-9]+\})?\\r(\{wait [0-9]+\})?\\e$' "$work/played.keys" ||
  fail "the Esc typed during the victory tunes is not on the line of the Enter before it:
$(cat "$work/played.keys")"
expect_replay_like_played
echo "PASS"
