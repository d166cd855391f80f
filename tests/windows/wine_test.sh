#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows zip under Wine, unpacked into a folder whose name has a space and an ä, as a
# player would: the winning game headless, its transcript byte for byte the Linux golden's;
# Ctrl+C at the code lock; the winning game typed into --video=terminal in Wine's console;
# the window on a private X server showing the title picture.
# Wants WINEPREFIX set to a prefix that `wine wineboot -i` has made.
# Usage: wine_test.sh ZIP WORK_DIR
set -u
zip_file=$(realpath "$1")
work=$(mkdir -p "$2" && realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
golden=$here/../e2e/golden
# shellcheck source-path=SCRIPTDIR source=../support/checks.sh
source "$here/../support/checks.sh"
export WINEDEBUG=-all

# The transcript section of a golden file.
golden_transcript() {
  awk '/^=== transcript$/ { on = 1; next } /^=== standard output$/ { on = 0 } on' "$golden/$1.txt"
}

game_dir="$work/Vurnun talo ä"
files_dir="$work/Pelin tiedostot ä"
rm -rf "$game_dir" "$files_dir" "$work/unpacked"
mkdir -p "$work/unpacked" "$files_dir"
unzip -q "$zip_file" -d "$work/unpacked"
mv "$work/unpacked"/*/ "$game_dir"
vurnu_exe=$game_dir/vurnu.exe
windows_path() { winepath -w "$1" 2>/dev/null; }

# The winning game: started from another folder, so the data files are found beside the
# program; every path given in Windows' form.
printf '%s\n' '\r' '\e' T L I P L E 'QX62N48D\r' '\e' '\e' '\r' >"$files_dir/voitto.keys"
(cd "$work" && wine "$vurnu_exe" --video=none --audio=none \
  --keys="$(windows_path "$files_dir/voitto.keys")" \
  --transcript="$(windows_path "$files_dir/pöytäkirja.txt")" >"$work/winning.out" 2>&1)
exit_code=$?
((exit_code == 0)) || fail "the winning game: exit code $exit_code: $(cat "$work/winning.out")"
if ! cmp -s <(golden_transcript winning_game) "$files_dir/pöytäkirja.txt"; then
  fail "the winning game's transcript differs from the Linux golden's:" \
    "$(diff <(golden_transcript winning_game) "$files_dir/pöytäkirja.txt" | head -n 20)"
fi

# Ctrl+C at the code lock (Wine hands SIGINT to the console's handler as Ctrl+C), while the
# key script waits after part of the code: typed into the line input, it stops the program
# with *Break* as Ctrl-Break does, and the script's next key answers the closing wait.
printf '%s\n' '\r' '\e' T L I P L E 'QX6{wait 5000}' '{F1}' >"$files_dir/lukko.keys"
rm -rf "$work/lock-snapshots"
wine "$vurnu_exe" --video=none --audio=none --clock=real --keys="$files_dir/lukko.keys" \
  --transcript="$work/lock.txt" --snapshot-dir="$work/lock-snapshots" >"$work/lock.out" 2>&1 &
pid=$!
for _ in $(seq 200); do
  [[ -f "$work/lock-snapshots/0009.png" ]] && break  # the ninth wait is the lock's
  sleep 0.1
done
sleep 1
kill -INT "$pid"
for _ in $(seq 150); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  fail "Ctrl+C at the code lock: the run was still going 15 s later"
  kill "$pid"
fi
wait "$pid"
exit_code=$?
((exit_code == 0)) || fail "Ctrl+C at the lock: exit code $exit_code: $(cat "$work/lock.out")"
# The run with Ctrl-Break typed at the same place, up to the closing wait's line (which the
# golden run records from the screen, and the transcript file does not hold).
if ! cmp -s <(golden_transcript break_at_the_lock | head -n -1) "$work/lock.txt"; then
  fail "Ctrl+C at the lock: the transcript differs from the break's:" \
    "$(diff <(golden_transcript break_at_the_lock | head -n -1) "$work/lock.txt" | head -n 20)"
fi

# The terminal front-end in Wine's console on a tmux pane, the winning game's keys typed as a
# player types them: the transcript the Linux golden's, the exit code 0, and the user's screen
# given back at the end. Wine's console passes the virtual-terminal sequences on but does not
# lay them out itself, so the picture is not compared here.
(
  command -v tmux >/dev/null || exit 77
  failures_before=$failures
  socket=vurnu-wine-$$
  pane_log=$work/terminal-pane.log
  rm -f "$pane_log" "$work/terminal.txt" "$work/terminal.status"
  tmux -L "$socket" new-session -d -s game -x 100 -y 40 -c "$work"
  trap 'tmux -L "$socket" kill-server 2>/dev/null' EXIT
  tmux -L "$socket" pipe-pane -t game -o "cat >'$pane_log'"
  tmux -L "$socket" send-keys -t game "WINEDEBUG=-all wine '$vurnu_exe' --video=terminal" \
    " --audio=none --transcript='$(windows_path "$work/terminal.txt")'; echo \$? >terminal.status" \
    Enter
  for _ in $(seq 300); do
    grep -q $'\e\[?1049h' "$pane_log" 2>/dev/null && break  # the title picture is up
    sleep 0.1
  done
  sleep 1
  for key in Enter Escape T L I P L E QX62N48D Enter Escape Escape Enter; do
    tmux -L "$socket" send-keys -t game "$key"
    sleep 1
  done
  for _ in $(seq 150); do
    [[ -s "$work/terminal.status" ]] && break
    sleep 0.1
  done
  [[ -s "$work/terminal.status" ]] || fail "--video=terminal: the winning game had not ended"
  [[ "$(cat "$work/terminal.status" 2>/dev/null)" == 0 ]] ||
    fail "--video=terminal: exit code $(cat "$work/terminal.status" 2>/dev/null)"
  cmp -s <(golden_transcript winning_game) "$work/terminal.txt" ||
    fail "--video=terminal: the transcript differs from the Linux golden's:" \
      "$(diff <(golden_transcript winning_game) "$work/terminal.txt" | head -n 20)"
  # The alternate screen left after it was last entered.
  tail_after_picture=$(sed 's/.*\x1b\[?1049h//' <(tr -d '\n' <"$pane_log"))
  [[ "$tail_after_picture" == *$'\e[?1049l'* ]] ||
    fail "--video=terminal: the user's screen was not given back"
  exit $((failures > failures_before))
)
terminal_status=$?
((terminal_status == 0 || terminal_status == 77)) || failures=$((failures + 1))

# The window on a private X server, with the title picture the headless run saw first. Wine's
# session of the headless runs has no display: it must have ended first.
wineserver -w
# shellcheck source-path=SCRIPTDIR source=../frontend/window/xvfb_session.sh
source "$here/../frontend/window/xvfb_session.sh"
(
  require_window_tools
  start_xvfb
  printf '%s\n' '{wait 60000}' >"$files_dir/nimiruutu.keys"  # stays at the title picture
  start_game_window wine "$vurnu_exe" --video=window --audio=none --scale=1 \
    --keys="$files_dir/nimiruutu.keys"
  rm -rf "$work/title-snapshots"
  wine "$vurnu_exe" --video=none --audio=none --keys="$files_dir/voitto.keys" \
    --snapshot-dir="$work/title-snapshots" >/dev/null 2>&1
  wait_for_picture_screen "$work/title-snapshots/0001.png" ||
    fail "the window did not show the title picture (last screenshot: $work/last-shot.png)"
)
window_status=$?
((window_status == 0 || window_status == 77)) || failures=$((failures + 1))

finish_checks "the zip ran under Wine as on Linux"
