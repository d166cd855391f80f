#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A data file that blocks or never ends (a FIFO with no writer, a link to /dev/zero, a 2 GiB
# sparse file) keeps the picture loader reading as long as the file says; SIGTERM, SIGHUP and
# SIGINT still end the run in order while it does: exit code 0 and no report.
# Usage: end_while_loading_test.sh VURNU DATA_DIR WORK_DIR
set -u
support=$(dirname "${BASH_SOURCE[0]}")/../support
# shellcheck source-path=SCRIPTDIR source=../support/checks.sh
source "$support/checks.sh"
# shellcheck source-path=SCRIPTDIR source=../support/process_watch.sh
source "$support/process_watch.sh"
# shellcheck source-path=SCRIPTDIR source=../support/test_arguments.sh
source "$support/test_arguments.sh" "$@"

# A data directory for FIXTURE with the other file in place; prints the path that the loader
# is reading while it waits (what /proc shows for its descriptor).
make_data_dir() {
  local dir=$1 fixture=$2
  mkdir -p "$dir"
  cp "$data_dir/vurnu.pal" "$data_dir/vurnu.kuv" "$dir/"
  case $fixture in
    palette_fifo) rm "$dir/vurnu.pal" && mkfifo "$dir/vurnu.pal" && echo "$dir/vurnu.pal" ;;
    image_fifo) rm "$dir/vurnu.kuv" && mkfifo "$dir/vurnu.kuv" && echo "$dir/vurnu.kuv" ;;
    palette_dev_zero) ln -sf /dev/zero "$dir/vurnu.pal" && echo /dev/zero ;;
    palette_sparse) rm "$dir/vurnu.pal" && truncate -s 2G "$dir/vurnu.pal" && echo "$dir/vurnu.pal" ;;
  esac
}

for fixture in palette_fifo image_fifo palette_dev_zero palette_sparse; do
  for signal in TERM HUP INT; do
    run="$work/${fixture}_$signal"
    reading=$(make_data_dir "$run.data" "$fixture")
    "$vurnu" --video=none --audio=none --data-dir="$run.data" --transcript="$run.transcript" \
      </dev/null >"$run.out" 2>"$run.err" &
    pid=$!
    wait_until_open "$pid" "$reading" || fail "$fixture: the loader never opened $reading"
    kill -s "$signal" "$pid"
    # Only a hang fails here; bench/end_request measures how soon the run ends.
    if ! wait_for_end "$pid"; then
      fail "$fixture, SIG$signal: the run was still going 10 s later"
      continue
    fi
    ((exit_code == 0)) || fail "$fixture, SIG$signal: exit code $exit_code: $(cat "$run.err")"
    [[ -s $run.out || -s $run.transcript ]] &&
      fail "$fixture, SIG$signal: the end came with a report: $(cat "$run.out" "$run.transcript")"
    rm -rf "$run.data"
  done
done

finish_checks "every run ended in order"
