#!/usr/bin/env bash
# The real window under Xvfb: it opens with the title "Vurnujen talo", shows the same title
# screen as a headless run, takes Esc and T from synthetic key presses, and ends in order with
# exit code 0 when the window is closed.
#
# Usage: window_end_to_end.sh VURNU CLOSE_WINDOW_HELPER DATA_DIR WORK_DIR
# Exit code 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail

vurnu=$1
close_window=$2
data_dir=$3
work=$4

for tool in Xvfb xdotool import compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work/reference"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# ---- The reference: a headless run through the same keys. Enter passes the opening picture
# (and is ignored at the title), Esc leaves the title, T goes from the hall to the next room.
# Its last three snapshots are the title, the hall and that room.
printf '\\r\n\\e\nT\n' >"$work/keys.txt"
"$vurnu" --video=none --audio=none --data-dir="$data_dir" --keys="$work/keys.txt" \
  --snapshot-dir="$work/reference" --transcript="$work/reference.txt" 2>"$work/reference.err" ||
  fail "the headless reference run failed: $(cat "$work/reference.err")"
mapfile -t snapshots < <(ls "$work/reference"/*.png | sort)
((${#snapshots[@]} >= 3)) || fail "the reference run wrote only ${#snapshots[@]} snapshots"
title_png=${snapshots[-3]}
room_png=${snapshots[-1]}

# ---- A private X server.
display_number=90
while [[ -e /tmp/.X11-unix/X$display_number || -e /tmp/.X$display_number-lock ]]; do
  ((display_number++))
done
export DISPLAY=:$display_number
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
game_pid=
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do
  xdotool getmouselocation >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# ---- The game in its window.
"$vurnu" --video=window --clock=virtual --audio=none --scale=1 --data-dir="$data_dir" \
  --transcript="$work/window.txt" >"$work/window.out" 2>"$work/window.err" &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Vurnujen talo$' | head -n 1) ||
  fail "no window titled 'Vurnujen talo' appeared: $(cat "$work/window.err")"
timeout 10 xdotool windowfocus --sync "$window" || fail "could not focus the window"

# Compares the window with a reference picture; true when at most `tolerance` pixels differ.
shows() {
  local reference=$1 tolerance=$2 differing
  import -window "$window" "$work/shot.png" 2>/dev/null || return 1
  differing=$(compare -metric AE "$work/shot.png" "$reference" null: 2>&1 >/dev/null) || true
  [[ $differing =~ ^[0-9]+$ ]] && ((differing <= tolerance))
}
# Waits up to 20 s for the window to show `reference`, pressing `key` each second meanwhile.
wait_for_screen() {
  local reference=$1 key=${2:-}
  for attempt in $(seq 100); do
    shows "$reference" 300 && return 0
    if [[ -n $key ]] && ((attempt % 5 == 0)); then xdotool key "$key"; fi
    sleep 0.2
  done
  cp "$work/shot.png" "$work/last-shot.png" 2>/dev/null || true
  return 1
}

# At scale 1 the 640x480 screen fills the window pixel for pixel.
wait_for_screen "$title_png" Return || fail "the window never showed the title screen"

xdotool key Escape
sleep 0.5
xdotool key T
wait_for_screen "$room_png" || fail "the window did not follow Esc and T to the next room"

# ---- Closing the window ends the run in order.
"$close_window" "$window" || fail "could not ask the window to close"
exit_code=0
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
  fail "the game was still running 10 s after its window was closed"
fi
wait "$game_pid" || exit_code=$?
game_pid=
((exit_code == 0)) || fail "closing the window gave exit code $exit_code: $(cat "$work/window.err")"

# The window run printed exactly what the headless run did: the title, the hall, the next room.
diff -u "$work/reference.txt" "$work/window.txt" || fail "the window run's transcript differs"
echo "PASS"
