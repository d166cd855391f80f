#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A data file that blocks or never ends (a FIFO with no writer, a link to /dev/zero, a 2 GiB
# sparse file) keeps the picture loader reading as long as the file says; SIGTERM, SIGHUP and
# SIGINT still end the run in order while it does: exit code 0 and no report.
# Usage: end_while_loading_test.sh VURNU ASSETS_DIR WORK_DIR
set -u
vurnu=$1
assets=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A data directory for FIXTURE with the other file in place; prints the path that the loader
# is reading while it waits (what /proc shows for its descriptor).
make_data_dir() {
  local dir=$1 fixture=$2
  mkdir -p "$dir"
  cp "$assets/vurnu.pal" "$assets/vurnu.kuv" "$dir/"
  case $fixture in
    palette_fifo) rm "$dir/vurnu.pal" && mkfifo "$dir/vurnu.pal" && echo "$dir/vurnu.pal" ;;
    image_fifo) rm "$dir/vurnu.kuv" && mkfifo "$dir/vurnu.kuv" && echo "$dir/vurnu.kuv" ;;
    palette_dev_zero) ln -sf /dev/zero "$dir/vurnu.pal" && echo /dev/zero ;;
    palette_sparse) rm "$dir/vurnu.pal" && truncate -s 2G "$dir/vurnu.pal" && echo "$dir/vurnu.pal" ;;
  esac
}

# True once process PID has FILE open.
has_open() {
  local pid=$1 file=$2 fd
  for fd in /proc/"$pid"/fd/*; do
    [[ $(readlink "$fd" 2>/dev/null) == "$file" ]] && return 0
  done
  return 1
}

for fixture in palette_fifo image_fifo palette_dev_zero palette_sparse; do
  for signal in TERM HUP INT; do
    run="$work/${fixture}_$signal"
    reading=$(make_data_dir "$run.data" "$fixture")
    "$vurnu" --video=none --audio=none --data-dir="$run.data" --transcript="$run.transcript" \
      </dev/null >"$run.out" 2>"$run.err" &
    pid=$!
    for _ in $(seq 200); do
      has_open "$pid" "$reading" && break
      sleep 0.05
    done
    if ! has_open "$pid" "$reading"; then
      fail "$fixture: the loader never opened $reading"
      kill -KILL "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      continue
    fi
    kill -s "$signal" "$pid"
    # Only a hang fails here; bench/end_request measures how soon the run ends.
    for _ in $(seq 200); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    if kill -0 "$pid" 2>/dev/null; then
      fail "$fixture, SIG$signal: the run was still going 10 s later"
      kill -KILL "$pid"
      wait "$pid" 2>/dev/null
      continue
    fi
    wait "$pid"
    code=$?
    ((code == 0)) || fail "$fixture, SIG$signal: exit code $code: $(cat "$run.err")"
    [[ -s $run.out || -s $run.transcript ]] &&
      fail "$fixture, SIG$signal: the end came with a report: $(cat "$run.out" "$run.transcript")"
    rm -rf "$run.data"
  done
done

if ((failures > 0)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "every run ended in order"
