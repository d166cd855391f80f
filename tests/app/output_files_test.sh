#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Output that cannot be written is said, and output goes only where it was sent: a file that
# cannot be written is reported in one line after the run, which then exits with 3; a FIFO at
# a snapshot's name is replaced, not opened; a transcript or speaker log whose reader stops
# reading holds no end request; a pipe on standard output whose reader has gone ends nothing
# early (exit code 0, not SIGPIPE's), a closed standard input, output or error never lends its
# number to an output file, and a run killed outright leaves its speaker log and WAV file on
# disk as far as it got.
# Usage: output_files_test.sh VURNU DATA_DIR WORK_DIR
set -u
support=$(dirname "${BASH_SOURCE[0]}")/../support
# shellcheck source-path=SCRIPTDIR source=../support/checks.sh
source "$support/checks.sh"
# shellcheck source-path=SCRIPTDIR source=../support/process_watch.sh
source "$support/process_watch.sh"
# shellcheck source-path=SCRIPTDIR source=../support/test_arguments.sh
source "$support/test_arguments.sh" "$@"
mkdir -p "$work/empty"

# Enter at the picture, Esc at the title, Q in the hall, Esc and Enter through the credits.
printf '\\r\n\\e\nQ\n\\e\n\\r\n' >"$work/quit.keys"

# --- An output that cannot be written: one line each once the run is over, and exit code 3
# after the closing steps (the transcript and the speaker log on a full disk, a snapshot whose
# name is taken by a directory).
mkdir -p "$work/taken/0001.png"
while IFS='|' read -r name option expected; do
  "$vurnu" --video=none --audio=none --data-dir="$data_dir" --keys="$work/quit.keys" \
    "$option" >/dev/null 2>"$work/$name.err"
  code=$?
  ((code == 3)) || fail "$name: exit code $code"
  [[ $(cat "$work/$name.err") == "$expected" ]] ||
    fail "$name: standard error was: $(cat "$work/$name.err")"
done <<EOF_CASES
transcript|--transcript=/dev/full|vurnu: cannot write the transcript /dev/full: No space left on device
speaker_log|--speaker-log=/dev/full|vurnu: cannot write the speaker log /dev/full: No space left on device
snapshot|--snapshot-dir=$work/taken|vurnu: cannot write the snapshot $work/taken/0001.png: Is a directory
EOF_CASES

# --- A start-up failure names the option and the path, on standard error as well as in the
# run-time error form on standard output.
"$vurnu" --video=none --audio=none --data-dir="$data_dir" --keys="$work/quit.keys" \
  --transcript=/nonexistent/dir/x >"$work/startup.out" 2>"$work/startup.err"
code=$?
((code == 255)) || fail "transcript in a missing directory: exit code $code"
said="--transcript=/nonexistent/dir/x: cannot write the transcript: No such file or directory"
[[ $(cat "$work/startup.err") == "vurnu: run-time error R6102: $said" ]] ||
  fail "transcript in a missing directory: standard error was: $(cat "$work/startup.err")"
[[ $(tr -d '\r' <"$work/startup.out") == $'\nrun-time error R6102\n- '"$said" ]] ||
  fail "transcript in a missing directory: standard output was: $(cat "$work/startup.out")"

# --- A FIFO planted at a snapshot's name is replaced, never opened: the run goes on.
mkdir -p "$work/planted"
mkfifo "$work/planted/0001.png"
timeout 10 "$vurnu" --video=none --audio=none --data-dir="$data_dir" --keys="$work/quit.keys" \
  --snapshot-dir="$work/planted" >/dev/null 2>"$work/planted.err"
code=$?
((code == 0)) || fail "FIFO at a snapshot's name: exit code $code: $(cat "$work/planted.err")"
[[ -f $work/planted/0001.png && $(head -c 4 "$work/planted/0001.png" | tail -c 3) == PNG ]] ||
  fail "FIFO at a snapshot's name: 0001.png is not the snapshot"

# --- A transcript or a speaker log into a FIFO whose reader has stopped reading (its pipe full):
# the game waits for the reader, and SIGTERM, SIGHUP and SIGINT still end the run in order.
# The key script would end the run at once; a run still going a second later waits on the FIFO.
for output in transcript speaker-log; do
  fifo="$work/stalled-$output"
  mkfifo "$fifo"
  # The reader: this shell, which never reads; the pipe filled up to its 64 KiB first.
  exec 6<>"$fifo"
  dd if=/dev/zero bs=4096 count=16 of=/dev/fd/6 oflag=nonblock 2>/dev/null
  for signal in TERM HUP INT; do
    "$vurnu" --video=none --audio=none --data-dir="$data_dir" --keys="$work/quit.keys" \
      --"$output"="$fifo" </dev/null >/dev/null 2>"$work/stalled.err" &
    pid=$!
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "$output into a full FIFO: the run did not wait for the reader"
    kill -s "$signal" "$pid"
    # Only a hang fails here; bench/end_request measures how soon the run ends.
    if ! wait_for_end "$pid"; then
      fail "$output into a full FIFO, SIG$signal: the run was still going 10 s later"
    elif ((exit_code != 0)); then
      fail "$output into a full FIFO, SIG$signal: exit code $exit_code: $(cat "$work/stalled.err")"
    fi
  done
  exec 6<&-
done

# --- Standard output a pipe whose reader has gone: the error report's write fails, the run
# ends by its own rules. The FIFO's reading end is opened and closed first, so none is left.
mkfifo "$work/pipe"
# shellcheck disable=SC2094  # both ends of one FIFO, on purpose
exec 4<>"$work/pipe" 5>"$work/pipe"
exec 4<&-
for run in report help; do
  if [[ $run == report ]]; then
    "$vurnu" --video=none --audio=none --data-dir="$work/empty" >&5 2>/dev/null
  else
    "$vurnu" --help >&5 2>/dev/null
  fi
  code=$?
  ((code == 0)) || fail "standard output with no reader ($run): exit code $code"
done
exec 5>&-

# --- Started with standard input, output or error closed: the output files get other numbers
# (seen while the loader waits on a FIFO with no writer), and the run still ends in order.
mkdir -p "$work/waiting"
cp "$data_dir/vurnu.kuv" "$work/waiting/"
mkfifo "$work/waiting/vurnu.pal"
for closed in 0 1 2; do
  run="$work/closed_$closed"
  case $closed in
    0) "$vurnu" --video=none --audio=wav:"$run.wav" --speaker-log="$run.log" \
         --transcript="$run.txt" --data-dir="$work/waiting" 0<&- >/dev/null 2>&1 & ;;
    1) "$vurnu" --video=none --audio=wav:"$run.wav" --speaker-log="$run.log" \
         --transcript="$run.txt" --data-dir="$work/waiting" </dev/null 1>&- 2>/dev/null & ;;
    2) "$vurnu" --video=none --audio=wav:"$run.wav" --speaker-log="$run.log" \
         --transcript="$run.txt" --data-dir="$work/waiting" </dev/null >/dev/null 2>&- & ;;
  esac
  pid=$!
  wait_until_open "$pid" "$work/waiting/vurnu.pal" || fail "the loader never opened the FIFO"
  on_closed=$(readlink "/proc/$pid/fd/$closed" 2>/dev/null)
  [[ $on_closed == /dev/null ]] || fail "descriptor $closed closed at start holds ${on_closed:-nothing}"
  kill -TERM "$pid"
  if ! wait_for_end "$pid"; then
    fail "descriptor $closed closed at start: no end on SIGTERM"
  elif ((exit_code != 0)); then
    fail "descriptor $closed closed at start: exit code $exit_code"
  fi
done

# --- Killed outright (SIGKILL, as the kernel's OOM killer does): the speaker log and the WAV
# file are on disk as far as the run got, the WAV file whole. The run waits a minute at the
# title picture in real time; the reference is the same start on the virtual clock, which
# plays the tune out before it ends at that wait.
printf '{wait 60000}\n' >"$work/hold.keys"
: >"$work/no.keys"
"$vurnu" --video=none --audio=wav:"$work/reference.wav" --speaker-log="$work/reference.log" \
  --data-dir="$data_dir" --keys="$work/no.keys" </dev/null >/dev/null 2>&1 ||
  fail "the reference run for the kill failed"
"$vurnu" --video=none --clock=real --audio=wav:"$work/killed.wav" \
  --speaker-log="$work/killed.log" --data-dir="$data_dir" --keys="$work/hold.keys" \
  </dev/null >/dev/null 2>&1 &
pid=$!
reference_lines=$(wc -l <"$work/reference.log")
for _ in $(seq 200); do
  [[ -f "$work/killed.log" ]] && (($(wc -l <"$work/killed.log") >= reference_lines)) && break
  sleep 0.05
done
kill -KILL "$pid"
wait "$pid" 2>/dev/null
# The same changes of the speaker; the ticks are the real clock's.
cmp -s <(cut -d' ' -f2 "$work/killed.log") <(cut -d' ' -f2 "$work/reference.log") ||
  fail "killed: the speaker log holds $(wc -l <"$work/killed.log") of the $reference_lines lines"

# u32 FILE OFFSET: the little-endian 32-bit number at OFFSET.
u32() {
  od -A n -t u4 --endian=little -j "$2" -N 4 "$1" | tr -d ' '
}
wav_size=$(stat -c %s "$work/killed.wav")
if [[ $(head -c 4 "$work/killed.wav") != RIFF || $(u32 "$work/killed.wav" 4) != $((wav_size - 8)) ]]; then
  fail "killed: the WAV file's RIFF header does not match its $wav_size bytes"
fi
# Mono 16-bit PCM: the fmt chunk of 16 bytes, then the data chunk to the end of the file.
data_bytes=$(u32 "$work/killed.wav" 40)
[[ $(tail -c +37 "$work/killed.wav" | head -c 4) == data && $data_bytes == $((wav_size - 44)) ]] ||
  fail "killed: the WAV file's data chunk does not match its $wav_size bytes"
# The tune before the picture lasts more than two seconds, 48,000 frames of 2 bytes each.
((data_bytes > 2 * 2 * 48000)) || fail "killed: the WAV file holds only $data_bytes bytes of sound"

finish_checks "every output went where it was sent"
