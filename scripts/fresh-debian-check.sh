#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks the README's commands as a newcomer meets them: each command runs first, in a fresh
# minimal Debian 12 of its own (debootstrap: bookworm, minbase, plus git), with this
# repository's committed HEAD cloned into it, so that none of them gets what another one
# installed. The play command plays headless with a key script that wins the game, then once
# more, which must neither install nor build anything. With --web the browser command runs in
# another fresh system and the winning game is played on the page it serves, in this machine's
# headless Chromium; with --test the whole test command runs in a third. Run by hand, as root,
# with the Debian mirror reachable; it takes a few minutes (the test command another ten or
# so). The systems are made under /var/tmp, or under $VURNU_FRESH_DIR. Not part of
# scripts/test.sh.
# Usage: scripts/fresh-debian-check.sh [--sudo] [--web] [--test] [--keep]
#   --sudo  run the commands as an ordinary user with sudo rights instead of as root
#   --web   check the browser command too (needs Debian's chromium and python3-websocket on
#           this machine)
#   --test  check the test command too
#   --keep  leave the fresh systems in place (their paths are printed) instead of removing them
set -euo pipefail

as_user=false run_web=false run_tests=false keep=false
for argument in "$@"; do
  case "$argument" in
    --sudo) as_user=true ;;
    --web) run_web=true ;;
    --test) run_tests=true ;;
    --keep) keep=true ;;
    *) sed -n '/^# Usage:/,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
repository=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/fresh-debian.sh
source "$repository/scripts/lib/fresh-debian.sh"
fresh_keep=$keep
fresh_start fresh-debian
# The untouched system in work/base, a copy of it for each command in work/COMMAND, the logs
# beside them in work/.
work=$fresh_work
extra_packages=git
[[ $as_user == true ]] && extra_packages+=,sudo
fresh_bootstrap "$work/base" "$extra_packages"

player=root home=/root
[[ $as_user == true ]] && player=player home=/home/player
checkout=$home/vurnu
# fresh_system NAME: a copy of the untouched system as work/NAME (root), mounted, with the
# player and the clone of this repository in it.
fresh_system() {
  root=$work/$1
  fresh_copy "$work/base" "$root"
  fresh_mount "$root"
  if [[ $as_user == true ]]; then
    chroot "$root" useradd --create-home --shell /bin/bash player
    echo 'player ALL=(ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/player"
  fi
  git clone --quiet --no-local "$repository" "$root$checkout"
  chroot "$root" chown -R "$player:" "$checkout"
}
in_fresh() { fresh_run "$root" "$home" "$@"; }
as_player() {
  if [[ $player == root ]]; then
    in_fresh bash -c "cd $checkout && $1"
  else
    in_fresh su player -c "cd $checkout && $1"
  fi
}

# The winning game of the end-to-end tests: to the rooms, through the corpse room to the lock,
# the code, the victory, the credits and the end.
winning_keys=$work/winning.keys
cat >"$winning_keys" <<'EOF'
\r
\e
T
L
I
P
L
E
QX62N48D\r
\e
\e
\r
EOF
play_command="scripts/play.sh --video=none --keys=winning.keys --transcript=transcript.txt"

# play_and_check RUN: the play command, its output in work/RUN.log; it must win the game and end
# it in order.
play_and_check() {
  local run=$1 started output=$work/$1.log
  step "$run: $play_command"
  started=$(date +%s)
  if ! as_player "$play_command" >"$output" 2>&1; then
    echo "failed:"; cat "$output"; exit 1
  fi
  elapsed_since "$started"
  sed 's/^/    /' "$output"
  if ! grep -q "PÄÄSIT PELIN LÄPI!!!" "$root$checkout/transcript.txt" ||
     grep -q "key script is used up" "$output"; then
    echo "the game was not won in order; the transcript's end:"
    tail -n 15 "$root$checkout/transcript.txt"
    exit 1
  fi
  rm "$root$checkout/transcript.txt"
}

fresh_system play
cp "$winning_keys" "$root$checkout/winning.keys"
play_and_check first-run
if in_fresh dpkg-query -W -f='${Status}' libgtest-dev 2>/dev/null | grep -q "install ok installed"; then
  echo "the play command installed the test packages"; exit 1
fi
play_and_check second-run
if grep -q "Installing\|Building" "$work/second-run.log"; then
  echo "the second run installed or built again"; exit 1
fi
echo "play command: won the game on a fresh Debian 12, and the second run started at once"

if [[ $run_web == true ]]; then
  fresh_system web
  port=8765
  step "scripts/serve-web.sh $port"
  started=$(date +%s)
  # In a process group of its own, so that the server and all it started can be stopped.
  set -m
  as_player "scripts/serve-web.sh $port" >"$work/web.log" 2>&1 </dev/null &
  server=$!
  set +m
  until curl -s -o /dev/null "http://127.0.0.1:$port/vurnu.wasm"; do
    if ! kill -0 "$server" 2>/dev/null; then
      echo "failed:"; cat "$work/web.log"; exit 1
    fi
    sleep 1
  done
  elapsed_since "$started"
  sed 's/^/    /' "$work/web.log"
  step "the winning game on the served page, in headless Chromium"
  cat >"$work/play_page.py" <<'PLAY'
import sys
sys.path.insert(0, sys.argv[2] + "/tests/frontend/browser")
from devtools import Browser, open_game_page, press_where_a_script_would, start_game

def presses(keys):
    return [dict(zip(("code", "key", "text", "modifiers"), key)) for key in keys]

enter, escape = ("Enter", "Enter", "\r", 0), ("Escape", "Escape", None, 0)
to_the_lock = [enter, escape] + [(f"Key{c}", c, c, 8) for c in "TLIPLE"]
door_code = [(f"Key{c}", c, c, 8) if c.isalpha() else (f"Digit{c}", c, c, 0)
             for c in "QX62N48D"] + [enter]
browser = Browser()
try:
    open_game_page(browser, sys.argv[1])
    start_game(browser)
    waits = press_where_a_script_would(browser, presses(to_the_lock))
    waits = browser.wait_for(f"vurnuTest.readyForKeys({waits})")
    for press in presses(door_code):  # typed at once, as a player types a line
        browser.press(**press)
    press_where_a_script_would(browser, presses([escape, escape, enter]), waits)
    browser.wait_for("vurnuTest.ended !== null", timeout_s=60)
    ended = browser.evaluate("vurnuTest.ended")
    assert ended["exitCode"] == 0 and "PÄÄSIT PELIN LÄPI!!!" in ended["transcript"], ended
finally:
    browser.close()
PLAY
  status=0
  /usr/bin/python3 "$work/play_page.py" "http://127.0.0.1:$port/?test" "$repository" \
    >"$work/page.log" 2>&1 || status=$?
  kill -- -"$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  if ((status != 0)); then
    echo "failed:"; cat "$work/page.log"; exit 1
  fi
  echo "won"
  echo "browser command: built and served the page on a fresh Debian 12; the game was won there"
fi

if [[ $run_tests == true ]]; then
  fresh_system test
  step "scripts/test.sh"
  started=$(date +%s)
  status=0
  as_player "scripts/test.sh" >"$work/test.log" 2>&1 </dev/null || status=$?
  echo "$(elapsed_since "$started"), exit code $status"
  sed 's/^/    /' "$work/test.log" | tail -n 40
  ((status == 0)) || exit 1
fi
