#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Output that cannot be written is said, and output goes only where it was sent: a transcript
# on a full disk is reported in one line after the run, a pipe on standard output whose reader
# has gone ends nothing early (exit code 0, not SIGPIPE's), a closed standard input, output or
# error never lends its number to an output file, and a run killed outright leaves its speaker
# log and WAV file on disk as far as it got.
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

# --- A transcript on a full disk: one line on standard error once the run is over, exit 0.
"$vurnu" --video=none --audio=none --data-dir="$data_dir" --keys="$work/quit.keys" \
  --transcript=/dev/full >/dev/null 2>"$work/full.err"
code=$?
((code == 0)) || fail "transcript on /dev/full: exit code $code"
expected="vurnu: cannot write the transcript /dev/full: No space left on device"
[[ $(cat "$work/full.err") == "$expected" ]] ||
  fail "transcript on /dev/full: standard error was: $(cat "$work/full.err")"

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
