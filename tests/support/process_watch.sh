# shellcheck shell=bash disable=SC2034  # exit_code is for the sourcing script
# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced, not run: watching a game started in the background from a test script.

# Waits up to 10 s until process PID has FILE open (as /proc names it: a FIFO's or a file's
# path, /dev/zero for a link to it); false if it never does.
wait_until_open() {
  local pid=$1 file=$2 fd
  for _ in $(seq 200); do
    for fd in /proc/"$pid"/fd/*; do
      [[ $(readlink "$fd" 2>/dev/null) == "$file" ]] && return 0
    done
    sleep 0.05
  done
  return 1
}

# Waits up to 10 s for process PID (a child of this shell) to end and sets `exit_code`; false,
# after killing it, if it was still running.
wait_for_end() {
  local pid=$1
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -KILL "$pid" 2>/dev/null; then
    wait "$pid" 2>/dev/null
    return 1
  fi
  exit_code=0
  wait "$pid" || exit_code=$?
}
