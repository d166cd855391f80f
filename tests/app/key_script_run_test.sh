#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A key script as the whole run sees it: with --keys the script is the keyboard and standard
# input is not read, whatever it is (a pipe with bytes in it, a file, a pipe that never ends);
# a byte-order mark is skipped; a script that is not UTF-8, or too long to hold, stops the run
# before it starts with one line naming the fault, and exit code 2; a script no one ever writes
# does not keep SIGTERM from ending the program.
# Usage: key_script_run_test.sh VURNU DATA_DIR WORK_DIR
set -u
support=$(dirname "${BASH_SOURCE[0]}")/../support
# shellcheck source-path=SCRIPTDIR source=../support/checks.sh
source "$support/checks.sh"
# shellcheck source-path=SCRIPTDIR source=../support/process_watch.sh
source "$support/process_watch.sh"
# shellcheck source-path=SCRIPTDIR source=../support/test_arguments.sh
source "$support/test_arguments.sh" "$@"

# Enter at the picture, Esc at the title, T and L through two rooms, Q, Esc and Enter through
# the credits.
printf '\\r\n\\e\nT\nL\nQ\n\\e\n\\r\n' >"$work/walk.keys"
# Bytes that would steer the game elsewhere if they were read as keys: Enter, Esc, then Q.
printf '\r\033Q' >"$work/other_keys.txt"

# run_walk NAME [SCRIPT]: the walk with the key script, standard input as the caller redirects it.
run_walk() {
  "$vurnu" --video=none --audio=none --data-dir="$data_dir" --keys="${2:-$work/walk.keys}" \
    --transcript="$work/$1.txt" >"$work/$1.out" 2>"$work/$1.err"
}

run_walk reference </dev/null || fail "the reference run failed: $(cat "$work/reference.err")"
grep -q . "$work/reference.txt" || fail "the reference run printed nothing"

# check_run NAME CODE: the run ended with exit code 0 and printed what the reference did.
check_run() {
  local name=$1 code=$2
  ((code == 0)) || fail "standard input $name: exit code $code: $(cat "$work/$name.err")"
  cmp -s "$work/reference.txt" "$work/$name.txt" ||
    fail "standard input $name: the run differs from the one without standard input"
}

printf '\r\033Q' | run_walk pipe
check_run pipe $?

run_walk file <"$work/other_keys.txt"
check_run file $?

# A pipe whose writer stays but never writes, as a job runner may leave it.
mkfifo "$work/silent"
exec 3<>"$work/silent"
run_walk silent_pipe <&3 &
pid=$!
if wait_for_end "$pid"; then
  check_run silent_pipe "$exit_code"
else
  fail "standard input a silent pipe: the run was still going after 10 s"
fi
exec 3>&-

# --- The script itself.
{ printf '\xEF\xBB\xBF' && cat "$work/walk.keys"; } >"$work/bom.keys"
run_walk bom "$work/bom.keys" </dev/null
check_run bom $?

# check_refused NAME SCRIPT MESSAGE: the run stopped at once with exit code 2 and said MESSAGE.
check_refused() {
  local name=$1 script=$2 message=$3 code
  run_walk "$name" "$script" </dev/null
  code=$?
  ((code == 2)) || fail "$name: exit code $code, not 2"
  [[ $(cat "$work/$name.err") == "$message" ]] ||
    fail "$name: standard error was: $(head -c 300 "$work/$name.err")"
  [[ ! -s "$work/$name.txt" ]] || fail "$name: the game ran"
}

printf '\\r\n\\e\nT\xC0\x80\n' >"$work/overlong.keys"
check_refused overlong "$work/overlong.keys" "vurnu: $work/overlong.keys: line 3: not UTF-8 (byte C0h)"
printf '\\r\n# L\xE4pi\n' >"$work/latin1.keys"
check_refused latin1 "$work/latin1.keys" "vurnu: $work/latin1.keys: line 2: not UTF-8 (byte E4h)"

# Sparse, so the test takes no disk; refused after reading no more than the limit allows.
truncate -s 2G "$work/huge.keys"
check_refused huge "$work/huge.keys" \
  "vurnu: $work/huge.keys: longer than 64 MiB, the most a key script may hold"

# A key script that is a FIFO no one writes: the start-up waits on it, and SIGTERM still ends
# the program, as it would any program (nothing of the terminal has been changed yet).
mkfifo "$work/unwritten.keys"
"$vurnu" --video=none --audio=none --data-dir="$data_dir" --keys="$work/unwritten.keys" \
  </dev/null >"$work/unwritten.out" 2>&1 &
pid=$!
sleep 0.3
kill -TERM "$pid"
if wait_for_end "$pid"; then
  ((exit_code == 128 + 15)) || fail "a key script no one writes: exit code $exit_code after SIGTERM"
else
  fail "a key script no one writes: SIGTERM did not end the program within 10 s"
fi

finish_checks "the key script was the keyboard whatever standard input was"
