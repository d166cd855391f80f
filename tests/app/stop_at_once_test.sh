#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A missing data file stops the game, which then waits for a key with the report on its screen,
# as the original did; the report and what to do about it are on standard error at once, while
# it waits, not only after the key.
# Usage: stop_at_once_test.sh VURNU DATA_DIR WORK_DIR
set -u
support=$(dirname "${BASH_SOURCE[0]}")/../support
# shellcheck source-path=SCRIPTDIR source=../support/checks.sh
source "$support/checks.sh"
# shellcheck source-path=SCRIPTDIR source=../support/process_watch.sh
source "$support/process_watch.sh"
# shellcheck source-path=SCRIPTDIR source=../support/test_arguments.sh
source "$support/test_arguments.sh" "$@"
mkdir -p "$work/empty"

# No key for a minute: the closing wait holds the run. Standard output is not redirected, so
# the report is on the (headless) screen only and the game waits for a key.
printf '{wait 60000}\n' >"$work/hold.keys"
"$vurnu" --video=none --clock=real --audio=none --data-dir="$work/empty" --keys="$work/hold.keys" \
  </dev/null >/dev/null 2>"$work/stop.err" &
pid=$!
for _ in $(seq 200); do
  grep -q "vurnu.pal is not in" "$work/stop.err" && break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null || fail "the run did not wait for a key after the stop"
expected="vurnu: stopped: File not found in module VURNIS   at address 1C4D:0410
vurnu: vurnu.pal is not in $work/empty; check --data-dir: it must name the directory that holds vurnu.pal and vurnu.kuv"
[[ $(cat "$work/stop.err") == "$expected" ]] ||
  fail "while the game waits, standard error was: $(cat "$work/stop.err")"
kill -TERM "$pid"
wait_for_end "$pid" || fail "no end on SIGTERM at the closing wait"
((exit_code == 0)) || fail "exit code $exit_code"
# Said once, not again at the end.
(($(grep -c "vurnu: stopped" "$work/stop.err") == 1)) || fail "the report was said twice"

finish_checks "the stop was said at once"
