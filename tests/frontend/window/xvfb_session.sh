# SPDX-License-Identifier: GPL-2.0-or-later
# shellcheck shell=bash
# Sourced, not run: a private X server for the game's window, the game started in it, and the
# window's pixels compared with reference pictures. Used by the window tests and by the script
# that takes the README's screenshots.
#
# The caller sets `work` (a directory for logs and screenshots) before calling anything here.
# Globals set here: DISPLAY, xvfb_pid, game_pid, window, game_exit_code.
# shellcheck disable=SC2034,SC2154  # globals shared with the sourcing script

xvfb_pid=
game_pid=
window=

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Exits with 77 (skipped) when a tool the window tests need is missing.
require_window_tools() {
  local tool
  for tool in Xvfb xdotool import compare convert; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

session_cleanup() {
  if [[ -n $game_pid ]]; then kill "$game_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
}

# Starts Xvfb on a display number it picks itself (no race with other servers) and points
# DISPLAY at it; the server and the game are ended when the script exits.
start_xvfb() {
  trap session_cleanup EXIT
  trap 'exit 1' TERM INT HUP  # a test runner's time-out still ends the server and the game
  : >"$work/xvfb.display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/xvfb.display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local number=
  for _ in $(seq 200); do
    number=$(tr -dc 0-9 <"$work/xvfb.display")
    [[ -n $number ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  [[ -n $number ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$number
  for _ in $(seq 100); do
    xdotool getmouselocation >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  fail "Xvfb did not take connections: $(cat "$work/xvfb.log")"
}

# Starts `vurnu ARGS...` in the background (output in $work/window.out and window.err), waits
# for its window "Vurnujen talo" to be shown (it is made hidden) and gives it the keyboard focus.
# The window remembers its size in $work/state (or where XDG_STATE_HOME is set), never in the
# home of whoever runs the tests.
start_game_window() {
  XDG_STATE_HOME=${XDG_STATE_HOME:-$work/state} "$@" >"$work/window.out" 2>"$work/window.err" &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vurnujen talo$' | head -n 1) ||
    fail "no window titled 'Vurnujen talo' appeared: $(cat "$work/window.err")"
  [[ -n $window ]] || fail "no window titled 'Vurnujen talo' appeared: $(cat "$work/window.err")"
  timeout 10 xdotool windowfocus --sync "$window" || fail "could not focus the window"
}

# For a game started with --transcript="$work/transcript.txt" on the real clock: presses Enter
# until the title screen stands (its last line says the game waits for Esc).
walk_to_title() {
  for _ in $(seq 60); do
    grep -q 'Paina ESC jatkaaksesi' "$work/transcript.txt" 2>/dev/null && return 0
    xdotool key Return
    sleep 0.5
  done
  grep -q 'Paina ESC jatkaaksesi' "$work/transcript.txt" || fail "the title screen never came"
}

# From the title screen: Esc, and waits until the teleport hall's lines are printed.
walk_into_the_house() {
  local lines
  lines=$(wc -l <"$work/transcript.txt")
  xdotool key Escape
  for _ in $(seq 100); do
    (($(wc -l <"$work/transcript.txt") > lines)) && return 0
    sleep 0.1
  done
  fail "the teleport hall never came"
}

# Saves the window's own pixels as FILE.
grab_window() {
  import -window "$window" "$1" 2>/dev/null
}

# True when the window shows REFERENCE: at most MAX_PIXELS pixels differ by more than FUZZ
# (a percentage of the full colour range), so rounding in the renderer passes and a wrong
# screen does not.
window_shows() {
  local reference=$1 fuzz=$2 max_pixels=$3 differing
  grab_window "$work/shot.png" || return 1
  differing=$(compare -metric AE -fuzz "$fuzz%" "$work/shot.png" "$reference" null: 2>&1) || true
  [[ $differing =~ ^[0-9]+$ ]] && ((differing <= max_pixels))
}

# Waits up to 20 s for the window to show REFERENCE (see window_shows); with KEY, presses it
# every second meanwhile. On a time-out the last screenshot stays as $work/last-shot.png.
wait_for_screen() {
  local reference=$1 fuzz=$2 max_pixels=$3 key=${4:-}
  local deadline=$((SECONDS + 20)) next_key=$((SECONDS + 1))
  while ((SECONDS < deadline)); do
    window_shows "$reference" "$fuzz" "$max_pixels" && return 0
    if [[ -n $key ]] && ((SECONDS >= next_key)); then
      xdotool key "$key"
      next_key=$((SECONDS + 1))
    fi
    sleep 0.05
  done
  cp "$work/shot.png" "$work/last-shot.png" 2>/dev/null || true
  return 1
}

# The 640x480 screens fill a --scale=1 window pixel for pixel: a match allows rounding only.
wait_for_text_screen() {
  wait_for_screen "$1" 10 0 "${2:-}"
}

# A 320x200 snapshot as the window shows it: nearest-neighbour to the largest whole multiple
# (640x400), then linear to the 4:3 area (640x480). Writes OUTPUT.
scale_like_window() {
  convert "$1" -filter point -resize '640x400!' -filter triangle -resize '640x480!' "$2"
}

# A 320x200 screen in the window: the linear stage may round or phase differently from
# ImageMagick's, so up to 1% of the pixels may differ; a different picture differs almost
# everywhere.
picture_max_differing=3072
wait_for_picture_screen() {
  scale_like_window "$1" "$work/scaled-$(basename "$1")"
  wait_for_screen "$work/scaled-$(basename "$1")" 10 "$picture_max_differing" "${2:-}"
}

# Waits up to 10 s for the game to end and sets `game_exit_code`; false if it is still running.
wait_for_game_exit() {
  game_exit_code=
  for _ in $(seq 200); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$game_pid" 2>/dev/null && return 1
  game_exit_code=0
  wait "$game_pid" || game_exit_code=$?
  game_pid=
}
