#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The game in a real terminal (tmux): keys sent as a player types them, the panes captured and
# compared with a headless run of the same keys, and the shell's terminal settings checked to
# be exactly as before after every way out.
# Usage: terminal_end_to_end.sh VURNU ASSETS_DIR WORK_DIR. Exit 77: no tmux here.
set -u
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed"; exit 77; }

VURNU=$1
ASSETS=$2
WORK=$3
rm -rf "$WORK"
mkdir -p "$WORK"

COLUMNS_CELLS=100
ROWS_CELLS=40
# Mode 12's 80x30 grid stands centred in the pane.
GRID_LEFT=$(((COLUMNS_CELLS - 80) / 2))
GRID_TOP=$(((ROWS_CELLS - 30) / 2))

TMUX_CMD=(tmux -S "$WORK/tmux.socket" -f /dev/null)
# The game's language, for the game in the pane and the headless run it is compared with.
LANGUAGE_OPTION=--language=fi
SESSION=e2e
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cleanup() { "${TMUX_CMD[@]}" kill-server >/dev/null 2>&1; }
trap cleanup EXIT
trap 'exit 1' TERM INT HUP  # a test runner's time-out still takes the tmux server down

# A game that does not even start would only make every wait below time out.
"$VURNU" --version >/dev/null 2>&1 || { echo "FAIL: $VURNU does not run"; exit 1; }

pane() { "${TMUX_CMD[@]}" capture-pane -p -t "$SESSION"; }

# Polls the pane until it shows TEXT (a fixed string), for up to 15 s.
wait_for_text() {
  local text=$1
  for _ in $(seq 150); do
    pane | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "the pane never showed \"$text\""
  pane | sed 's/^/    | /'
  return 1
}

wait_for_file() {
  for _ in $(seq 150); do
    [[ -s $1 ]] && return 0
    sleep 0.1
  done
  fail "no $1"
  return 1
}

# The grid's rows 1-29 from the pane, trailing blanks and empty rows at the end removed.
pane_grid() {
  pane | sed -n "$((GRID_TOP + 1)),$((GRID_TOP + 29))p" | cut -c$((GRID_LEFT + 1))- |
    sed 's/ *$//' | awk '{ line[NR] = $0; if ($0 != "") last = NR } END { for (i = 1; i <= last; ++i) print line[i] }'
}

# The text a headless run of the same keys has printed when it waits for the next key: the
# screen shows its last lines. Key script lines are given as arguments.
headless_text() {
  local name=$1
  shift
  printf '%s\n' "$@" >"$WORK/$name.keys"
  "$VURNU" --video=none --audio=none --data-dir="$ASSETS" "$LANGUAGE_OPTION" \
    --keys="$WORK/$name.keys" --transcript="$WORK/$name.transcript" >/dev/null 2>&1
  sed 's/ *$//' "$WORK/$name.transcript"
}

# Compares the pane's grid with the tail of the headless transcript, retrying while the game
# is still drawing.
expect_screen_like_headless() {
  local name=$1
  shift
  local expected
  expected=$(headless_text "$name" "$@")
  for _ in $(seq 150); do
    pane_grid >"$WORK/$name.pane"
    local lines
    lines=$(wc -l <"$WORK/$name.pane")
    if [[ $lines -gt 0 ]] && diff -q <(tail -n "$lines" <<<"$expected") "$WORK/$name.pane" >/dev/null; then
      return 0
    fi
    sleep 0.1
  done
  fail "$name: the pane differs from the headless run"
  diff <(tail -n "$(wc -l <"$WORK/$name.pane")" <<<"$expected") "$WORK/$name.pane" | sed 's/^/    /'
  return 1
}

start_shell() {
  "${TMUX_CMD[@]}" kill-server >/dev/null 2>&1
  "${TMUX_CMD[@]}" new-session -d -s "$SESSION" -x "$COLUMNS_CELLS" -y "$ROWS_CELLS" \
    "env -i PATH=/usr/bin:/bin HOME=$WORK TERM=screen LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile -i"
  wait_for_text '$'
}

# Runs the game from the pane's shell as a job of its own (so Ctrl-Z stops the game alone), with
# the shell's settings taken before it and, by expect_clean_end, after it.
# Optional: the clock (real), the audio option instead of --audio=none, and words to run the
# game with (env ...).
start_game() {
  local run=$1 clock=${2:-real} audio=${3:---audio=none} prefix=${4:-}
  rm -f "$WORK/$run".*
  shell_command "stty -g >$WORK/$run.before"
  wait_for_file "$WORK/$run.before"
  shell_command "bash -c 'echo \$\$ >$WORK/$run.pid; exec $prefix $VURNU --video=terminal $audio --clock=$clock --data-dir=$ASSETS $LANGUAGE_OPTION'"
  wait_for_text $'\u2580'  # the title picture in half blocks
}

shell_command() {
  "${TMUX_CMD[@]}" send-keys -t "$SESSION" -l "$1"
  "${TMUX_CMD[@]}" send-keys -t "$SESSION" Enter
}

send() { "${TMUX_CMD[@]}" send-keys -t "$SESSION" "$@"; }

# The run is over: the exit code, the shell's settings as before, the user's screen back.
expect_clean_end() {
  local run=$1 code=$2
  local pid
  pid=$(cat "$WORK/$run.pid")
  for _ in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$run: the game did not end"
    return
  fi
  shell_command "echo \$? >$WORK/$run.exit; stty -g >$WORK/$run.after"
  wait_for_file "$WORK/$run.after" || return
  [[ $(cat "$WORK/$run.exit") == "$code" ]] || fail "$run: exit code $(cat "$WORK/$run.exit"), not $code"
  cmp -s "$WORK/$run.before" "$WORK/$run.after" ||
    fail "$run: terminal settings changed: $(cat "$WORK/$run.before") -> $(cat "$WORK/$run.after")"
  if pane | grep -qF "Vurnujen talo"; then fail "$run: the game's screen is still there"; fi
  local screen
  screen=$("${TMUX_CMD[@]}" display-message -p -t "$SESSION" '#{alternate_on} #{cursor_flag}')
  [[ $screen == "0 1" ]] ||
    fail "$run: alternate screen and cursor shown are \"$screen\", not \"0 1\""
}

start_shell

# --- The winning game, compared with the headless run at the title and in every room.
start_game win
keys=('\r')
send Enter
expect_screen_like_headless win_title "${keys[@]}"
keys+=('\e')
send Escape
expect_screen_like_headless win_hall "${keys[@]}"
for key in T L I P L; do
  keys+=("$key")
  send "$key"
  expect_screen_like_headless "win_${#keys[@]}_$key" "${keys[@]}"
done
send E
wait_for_text "? "
send -l QX62N48D
send Enter
keys+=('E' 'QX62N48D\r')
expect_screen_like_headless win_victory "${keys[@]}"
keys+=('\e')
send Escape
expect_screen_like_headless win_credits "${keys[@]}"
keys+=('\e')
send Escape
expect_screen_like_headless win_final "${keys[@]}"
send Enter
expect_clean_end win 0

# --- Q from a room.
start_game quit
send Enter
wait_for_text "Paina ESC"
send Escape
wait_for_text "Mene teleporttiin"  # Esc and T within 25 ms would be Alt-T
send T
expect_screen_like_headless quit_room '\r' '\e' T
send Q
expect_screen_like_headless quit_credits '\r' '\e' T Q
send Escape
wait_for_text "Paina enteri"
send Enter
expect_clean_end quit 0

# --- Ctrl-C in a room is only a key; Ctrl-Z stops the game with the shell's settings back,
# and fg brings it back where it was.
start_game suspend
send Enter
wait_for_text "Paina ESC"
send Escape
wait_for_text "Mene teleporttiin"
send C-c
expect_screen_like_headless suspend_hall '\r' '\e' '\x03'
send C-z
wait_for_text "Stopped"
shell_command "stty -g >$WORK/suspend.stopped"
wait_for_file "$WORK/suspend.stopped"
cmp -s "$WORK/suspend.before" "$WORK/suspend.stopped" || fail "suspend: settings while stopped differ"
shell_command fg
expect_screen_like_headless suspend_back '\r' '\e'
send T
expect_screen_like_headless suspend_room '\r' '\e' T
send Q
wait_for_text "PAINA ESC"
send Escape
wait_for_text "Paina enteri"
send Enter
expect_clean_end suspend 0

# --- Every signal from outside that would end the process ends a game in progress in order
# (SIGUSR1 among them: it is no wake-up of the program's own); SIGPIPE is ignored; a crash
# still gives the terminal back before the process dies of its signal.
# The runs after the first four skip the intro tune's real time on the virtual clock.
reach_the_hall() {
  start_game "$1" "$2"
  send Enter
  wait_for_text "Paina ESC"
  send Escape
  wait_for_text "Mene teleporttiin"
}
clock=real
for signal in TERM HUP INT SEGV QUIT USR1 USR2 ALRM VTALRM PROF XCPU XFSZ IO PWR STKFLT RTMIN \
  RTMAX BUS FPE ILL ABRT TRAP SYS; do
  [[ $signal == QUIT ]] && clock=virtual
  reach_the_hall "signal_$signal" "$clock"
  kill -s "$signal" "$(cat "$WORK/signal_$signal.pid")"
  case $signal in
    SEGV | BUS | FPE | ILL | ABRT | TRAP | SYS)
      expect_clean_end "signal_$signal" $((128 + $(kill -l "$signal"))) ;;
    *) expect_clean_end "signal_$signal" 0 ;;
  esac
done
reach_the_hall signal_PIPE virtual
kill -s PIPE "$(cat "$WORK/signal_PIPE.pid")"
send T
expect_screen_like_headless signal_PIPE_room '\r' '\e' T
kill -s TERM "$(cat "$WORK/signal_PIPE.pid")"
expect_clean_end signal_PIPE 0

# --- What the player needs to know stands on the game's screen itself: the missing audio
# device below the picture for a while, and a terminal too small for the text screen.
start_game notes real --audio=device "env SDL_AUDIODRIVER=no-such-driver"
pane | tail -n 1 | grep -qF "vurnu: no audio device, playing without sound" || {
  fail "notes: the warning about the audio device is not on the last row"
  pane | tail -n 3 | sed 's/^/    | /'
}
send Enter
wait_for_text "Paina ESC"
"${TMUX_CMD[@]}" resize-window -t "$SESSION" -x 70 -y 24
wait_for_text "Enlarge the terminal to 80x30 to see the whole screen (now 70x24)"
send Escape
wait_for_text "Mene teleporttiin"  # the latest text still in view above the note
"${TMUX_CMD[@]}" resize-window -t "$SESSION" -x "$COLUMNS_CELLS" -y "$ROWS_CELLS"
for _ in $(seq 150); do
  pane | grep -qF "Enlarge the terminal" || break
  sleep 0.1
done
if pane | grep -qF "Enlarge the terminal"; then fail "notes: the note stayed in a large terminal"; fi
send Q
wait_for_text "PAINA ESC"
send Escape
wait_for_text "Paina enteri"
send Enter
expect_clean_end notes 0

# --- In English: the same screens as the headless English run, to the end.
LANGUAGE_OPTION=--language=en
start_game english virtual
send Enter
expect_screen_like_headless english_title '\r'
send Escape
wait_for_text "Step into the teleport"
expect_screen_like_headless english_hall '\r' '\e'
send T
expect_screen_like_headless english_room '\r' '\e' T
send Q
expect_screen_like_headless english_credits '\r' '\e' T Q
send Escape
wait_for_text "Press Enter to continue!"
send Enter
expect_clean_end english 0
LANGUAGE_OPTION=--language=fi

if ((failures > 0)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "all terminal runs passed"
