#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The display going away under the window: the X server killed, the X server shut down, the
# game's own connection killed (xkill), or the window destroyed by another program (xdotool
# windowclose); and the game told to end (SIGTERM) as its X server is killed. Each time the run
# ends in order, through its closing steps, with exit code 0 and at most one line saying why
# (and none of Xlib's), and its output files are whole: the speaker log and the WAV file are
# those of a headless run that ends at the same wait.
#
# Usage: display_lost.sh VURNU DATA_DIR WORK_DIR
# Exit code 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=../../support/test_arguments.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/test_arguments.sh" "$@"

# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"
require_window_tools


# ---- The reference: the intro tune, the title picture, and the end at its wait for Enter.
: >"$work/no.keys"
"$vurnu" --video=none --audio=wav:"$work/reference.wav" --speaker-log="$work/reference.log" \
  --data-dir="$data_dir" --keys="$work/no.keys" 2>"$work/reference.err" ||
  fail "the headless reference run failed: $(cat "$work/reference.err")"

lost="vurnu: the connection to the display was lost; ending the run"
destroyed="vurnu: the window was destroyed by another program; ending the run"

# Starts the X server and the game as WAY, and waits until the game waits at the title picture.
start_at_title() {
  local way=$1
  start_xvfb
  start_game_window "$vurnu" --video=window --clock=virtual --scale=1 --data-dir="$data_dir" \
    --audio=wav:"$work/$way.wav" --speaker-log="$work/$way.log" --snapshot-dir="$work/$way"
  # The first snapshot is taken when the wait for Enter at the title picture begins.
  for _ in $(seq 200); do
    [[ -e "$work/$way/0001.png" ]] && break
    sleep 0.05
  done
  [[ -e "$work/$way/0001.png" ]] || fail "$way: the game never waited at the title picture"
}

# The game of WAY ends in order: exit code 0, no line on standard error but SAID (none of
# Xlib's), and its files are those of the reference.
check_ended_in_order() {
  local way=$1 said=$2
  wait_for_game_exit || fail "$way: the game was still running 10 s later"
  ((game_exit_code == 0)) ||
    fail "$way: exit code $game_exit_code: $(cat "$work/window.err")"
  if grep -qvxF "$said" "$work/window.err"; then
    fail "$way: standard error was: $(cat "$work/window.err")"
  fi
  cmp "$work/reference.log" "$work/$way.log" || fail "$way: the speaker log differs"
  cmp "$work/reference.wav" "$work/$way.wav" || fail "$way: the WAV file differs"
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}

for way in server_killed server_shut_down connection_killed window_destroyed; do
  start_at_title "$way"
  case $way in
    server_killed) kill -KILL "$xvfb_pid" && wait "$xvfb_pid" 2>/dev/null || true ;;
    server_shut_down) kill -TERM "$xvfb_pid" && wait "$xvfb_pid" 2>/dev/null || true ;;
    connection_killed) xdotool windowkill "$window" ;;
    window_destroyed) xdotool windowclose "$window" ;;
  esac
  said=$lost
  [[ $way == window_destroyed ]] && said=$destroyed
  check_ended_in_order "$way" "$said"
  grep -qxF "$said" "$work/window.err" || fail "$way: the loss was not said"
done

# Told to end and the X server killed at the same moment: the server goes while the run ends,
# or while the window is being taken down. Either way the end is in order; the loss may be said.
for attempt in 1 2 3; do
  way=ended_as_server_killed_$attempt
  start_at_title "$way"
  kill -TERM "$game_pid"
  kill -KILL "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  check_ended_in_order "$way" "$lost"
done

echo "PASS"
