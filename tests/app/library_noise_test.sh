#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# What the libraries under SDL print of their own while the game probes for a display and an
# audio device (libwayland's "XDG_RUNTIME_DIR is invalid or not set", ALSA's "ALSA lib ..."
# lines) never reaches the player's terminal: everything on standard error is the game's own.
# The probes run as on a machine reached over SSH from a Wayland session, with no runtime
# folder and a display that is not there.
# Usage: library_noise_test.sh VURNU DATA_DIR WORK_DIR
set -u
support=$(dirname "${BASH_SOURCE[0]}")/../support
# shellcheck source-path=SCRIPTDIR source=../support/checks.sh
source "$support/checks.sh"
# shellcheck source-path=SCRIPTDIR source=../support/process_watch.sh
source "$support/process_watch.sh"
# shellcheck source-path=SCRIPTDIR source=../support/test_arguments.sh
source "$support/test_arguments.sh" "$@"

env -u DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER \
  WAYLAND_DISPLAY=vurnu-test-no-such-display \
  "$vurnu" --clock=real --data-dir="$data_dir" </dev/null >/dev/null 2>"$work/err" &
pid=$!
sleep 1  # the display and the audio device have been probed: the intro tune plays
kill -TERM "$pid"
wait_for_end "$pid" || fail "the run was still going 10 s after SIGTERM"
((exit_code == 0)) || fail "exit code $exit_code"
if grep -v '^vurnu: ' "$work/err" >"$work/not_ours"; then
  fail "standard error has lines that are not the game's: $(cat "$work/not_ours")"
fi

finish_checks "standard error holds the game's lines alone"
