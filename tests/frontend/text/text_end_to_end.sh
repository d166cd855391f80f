#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The text front-end as a player of a dumb terminal meets it: the game under script(1) in a
# pseudo-terminal with TERM=dumb (or no TERM) and no display, lines typed into the terminal as
# a person types them. The game's text comes as plain lines (every line a headless run of the
# same keys writes to its transcript, in order, and no escape sequence), the code lock takes a
# typed line, and every way out ends the run in order with exit code 0: the game's own end,
# the end of the input, Ctrl-C and SIGTERM.
#
# Usage: text_end_to_end.sh VURNU DATA_DIR WORK_DIR. Exit code 77 (skipped): no script(1).
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=../../support/test_arguments.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/test_arguments.sh" "$@"
command -v script >/dev/null 2>&1 || { echo "script (util-linux) is not installed"; exit 77; }

game_pid=
fail() {
  echo "FAIL: $*" >&2
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null
  exit 1
}

# start_game NAME ENV_ARGUMENTS... -- OPTIONS...: the game under script(1), in a
# pseudo-terminal whose input is the pipe held open on file descriptor 3; its output in
# $work/NAME.out.
start_game() {
  local name=$1
  shift
  local env_arguments=()
  while [[ $1 != -- ]]; do
    env_arguments+=("$1")
    shift
  done
  shift
  out=$work/$name.out
  mkfifo "$work/$name.in"
  env -u DISPLAY -u WAYLAND_DISPLAY "${env_arguments[@]}" script -q -e -c \
    "$(printf '%q ' "$vurnu" --audio=none --data-dir="$data_dir" "$@")" /dev/null \
    <"$work/$name.in" >"$out" 2>"$work/$name.err" &
  game_pid=$!
  exec 3>"$work/$name.in"
}

# The game's process: below script(1), perhaps below the shell that script runs it with.
game_process() {
  local pid=$game_pid
  while [[ -n $pid && $(ps -o comm= -p "$pid") != vurnu ]]; do
    pid=$(ps -o pid= --ppid "$pid" | head -1 | tr -d ' ')
  done
  echo "$pid"
}

# The game's output as lines, without the terminal's line ends.
shown_lines() { tr -d '\r' <"$out"; }

# wait_for_lines REFERENCE COUNT: until the output holds the first COUNT lines of REFERENCE in
# order (the terminal's echo of the typed lines between them).
holds_lines() {
  /usr/bin/python3 - "$1" "$2" <(shown_lines) <<'PYTHON'
import sys
wanted = open(sys.argv[1], encoding="utf-8").read().split("\n")[: int(sys.argv[2])]
shown = iter(open(sys.argv[3], encoding="utf-8").read().split("\n"))
sys.exit(0 if all(line in shown for line in wanted) else 1)
PYTHON
}
wait_for_lines() {
  for _ in $(seq 200); do
    holds_lines "$1" "$2" && return 0
    sleep 0.1
  done
  return 1
}

wait_for_text() {
  for _ in $(seq 200); do
    shown_lines | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# finish_game WHAT: the run ends by itself within ten seconds, with exit code 0.
finish_game() {
  exec 3>&-
  for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "$1: the game did not end"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=
  ((status == 0)) || fail "$1: exit code $status ($(cat "$work/"*.err))"
  if LC_ALL=C grep -q $'\e' "$out"; then fail "$1: the output holds an escape sequence"; fi
}

# ---- The winning game, typed one line at each wait. The reference for each wait: a headless
# run of the keys so far, whose transcript ends where the game waits for the next line.
typed=('' '\e' T L I P L E QX62N48D '\e' '\e' '')
# The same keys in a key script: an empty typed line is Enter, the code lock's line ends with it.
scripted=('\r' '\e' T L I P L E 'QX62N48D\r' '\e' '\e' '\r')
for count in $(seq 1 ${#scripted[@]}); do
  printf '%s\n' "${scripted[@]:0:count}" >"$work/keys-$count.txt"
  "$vurnu" --video=none --audio=none --data-dir="$data_dir" --keys="$work/keys-$count.txt" \
    --transcript="$work/reference-$count.txt" 2>/dev/null ||
    fail "the headless reference run of $count keys failed"
done
reference=$work/reference-${#scripted[@]}.txt

# The default way of playing on a dumb terminal with no display.
start_game winning TERM=dumb --
for i in "${!typed[@]}"; do
  if ((i == 0)); then
    wait_for_text "[kuva]" || fail "the title picture was not told"
  else
    wait_for_lines "$work/reference-$i.txt" "$(wc -l <"$work/reference-$i.txt")" ||
      fail "the text before typed line $((i + 1)) (${typed[i]}) never came"
  fi
  # The code lock reads a whole line: it is typed once the prompt stands.
  if [[ ${typed[i]} == QX62N48D ]]; then
    for _ in $(seq 200); do
      [[ $(shown_lines | tail -c 2) == "? " ]] && break
      sleep 0.1
    done
  fi
  printf '%s\n' "${typed[i]}" >&3
done
wait_for_lines "$reference" "$(wc -l <"$reference")" || fail "the whole game's text never came"
shown_lines | grep -qxF "? QX62N48D" || fail "the typed code does not follow its prompt"
finish_game "the winning game"

# ---- The end of the input (Ctrl-D) in the hall, with no TERM at all.
start_game end_of_input -u TERM --
wait_for_text "[kuva]" || fail "end of input: the title picture was not told"
printf '\n\\e\n' >&3
wait_for_lines "$work/reference-2.txt" "$(wc -l <"$work/reference-2.txt")" ||
  fail "end of input: the hall was not shown"
finish_game "the end of the input"

# ---- Ctrl-C at the title screen: the terminal's interrupt ends the run.
start_game interrupt TERM=dumb -- --video=text
wait_for_text "[kuva]" || fail "Ctrl-C: the title picture was not told"
printf '\n' >&3
wait_for_lines "$work/reference-1.txt" "$(wc -l <"$work/reference-1.txt")" ||
  fail "Ctrl-C: the title screen was not shown"
printf '\003' >&3
finish_game "Ctrl-C"

# ---- SIGTERM in a room.
start_game terminated TERM=dumb -- --video=text
wait_for_text "[kuva]" || fail "SIGTERM: the title picture was not told"
printf '\n\\e\n' >&3
wait_for_lines "$work/reference-2.txt" "$(wc -l <"$work/reference-2.txt")" ||
  fail "SIGTERM: the hall was not shown"
kill -TERM "$(game_process)" || fail "SIGTERM: no game to stop"
finish_game "SIGTERM"
echo "PASS"
