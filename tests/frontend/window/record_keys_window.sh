#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The key recorder in the real window under Xvfb: the winning game played with synthetic key
# presses on the real clock, Esc typed ahead while the victory tunes play, with --record-keys;
# the recorded keys played back headless on the virtual clock print the same transcript and
# show the same screens.
#
# Usage: record_keys_window.sh VURNU DATA_DIR WORK_DIR
# Exit code 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=../../support/test_arguments.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/test_arguments.sh" "$@"
# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
# shellcheck source-path=SCRIPTDIR source=../../support/record_keys_replay.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/record_keys_replay.sh"
require_window_tools

# Waits up to 20 s for the played run's transcript to hold TEXT (a fixed string).
wait_for_transcript() {
  for _ in $(seq 200); do
    grep -qF -- "$1" "$work/transcript.txt" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the transcript never showed \"$1\""
}

start_xvfb
start_game_window "$vurnu" --video=window --audio=none --scale=1 --data-dir="$data_dir" \
  --transcript="$work/transcript.txt" --snapshot-dir="$work/played" --record-keys="$work/played.keys"
walk_to_title  # Enter, again until the title screen stands
walk_into_the_house
for key in T L I P L; do
  lines=$(wc -l <"$work/transcript.txt")
  xdotool key "$key"
  for _ in $(seq 100); do
    (($(wc -l <"$work/transcript.txt") > lines)) && break
    sleep 0.1
  done
done
xdotool key E
wait_for_transcript "kultaa"
sleep 0.3
xdotool type --delay 80 QX62N48D
# Esc while the victory tunes play: typed ahead, so recorded on the line of the Enter before it.
xdotool key Return
sleep 0.3
xdotool key Escape
wait_for_transcript "PAINA ESC JATKAAKSESI"
sleep 0.3
xdotool key Escape
wait_for_transcript "Paina enteriä"
sleep 0.3
xdotool key Return
wait_for_game_exit || fail "the game was still running 10 s after Enter at the final screen"
((game_exit_code == 0)) || fail "the game ended with exit code $game_exit_code"

cp "$work/transcript.txt" "$work/played.txt"
grep -qE '^(\{wait [0-9]+\})?\\r(\{wait [0-9]+\})?\\e$' "$work/played.keys" ||
  fail "the Esc typed during the victory tunes is not on the line of the Enter before it:
$(cat "$work/played.keys")"
expect_replay_like_played
echo "PASS"
