#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks the README's commands as a newcomer meets them: makes a fresh minimal Debian 12
# (debootstrap: bookworm, minbase, plus git), clones this repository's committed HEAD into it
# and there runs the play command first, headless, with a key script that wins the game; then
# once more, which must neither install nor build anything. With --test it then runs the whole
# test command there too. Run by hand, as root, with the Debian mirror reachable; it takes a few
# minutes (the test command another ten or so). Not part of scripts/test.sh.
# Usage: scripts/fresh-debian-check.sh [--sudo] [--test] [--keep]
#   --sudo  play as an ordinary user with sudo rights instead of as root
#   --test  run scripts/test.sh in the fresh system after the play check
#   --keep  leave the fresh system in place (its path is printed) instead of removing it
set -euo pipefail

as_user=false run_tests=false keep=false
for argument in "$@"; do
  case "$argument" in
    --sudo) as_user=true ;;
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
# The fresh system in work/root, the logs beside it in work/.
work=$fresh_work
root=$work/root

extra_packages=git
[[ $as_user == true ]] && extra_packages+=,sudo
fresh_bootstrap "$root" "$extra_packages"
fresh_mount "$root"

in_fresh() { fresh_run "$root" "$home" "$@"; }
player=root home=/root
if [[ $as_user == true ]]; then
  player=player home=/home/player
  chroot "$root" useradd --create-home --shell /bin/bash player
  echo 'player ALL=(ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/player"
fi
checkout=$home/vurnu
git clone --quiet --no-local "$repository" "$root$checkout"
chroot "$root" chown -R "$player:" "$checkout"
as_player() {
  if [[ $player == root ]]; then
    in_fresh bash -c "cd $checkout && $1"
  else
    in_fresh su player -c "cd $checkout && $1"
  fi
}

# The winning game of the end-to-end tests: to the rooms, through the corpse room to the lock,
# the code, the victory, the credits and the end.
cat >"$root$checkout/winning.keys" <<'EOF'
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

play_and_check first-run
if in_fresh dpkg-query -W -f='${Status}' libgtest-dev 2>/dev/null | grep -q "install ok installed"; then
  echo "the play command installed the test packages"; exit 1
fi
play_and_check second-run
if grep -q "Installing\|Building" "$work/second-run.log"; then
  echo "the second run installed or built again"; exit 1
fi
echo "play command: won the game on a fresh Debian 12, and the second run started at once"

if [[ $run_tests == true ]]; then
  step "scripts/test.sh"
  started=$(date +%s)
  status=0
  as_player "scripts/test.sh" >"$work/test.log" 2>&1 </dev/null || status=$?
  echo "$(elapsed_since "$started"), exit code $status"
  sed 's/^/    /' "$work/test.log" | tail -n 40
  ((status == 0)) || exit 1
fi
