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

mirror=http://deb.debian.org/debian
as_user=false run_tests=false keep=false
for argument in "$@"; do
  case "$argument" in
    --sudo) as_user=true ;;
    --test) run_tests=true ;;
    --keep) keep=true ;;
    *) sed -n '/^# Usage:/,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
if (($(id -u) != 0)); then
  echo "debootstrap and the mounts need root" >&2
  exit 1
fi
repository=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v debootstrap >/dev/null; then
  apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
fi

# The fresh system in work/root, the logs beside it in work/, kept after the run.
work=$(mktemp -d /var/tmp/vurnu-fresh-debian.XXXXXX)
root=$work/root
mounted=()
# Unmounts in reverse order; removes the tree only once nothing is mounted inside it any more,
# so that a failed unmount can never take the host's /dev with it.
clean_up() {
  local index
  for ((index = ${#mounted[@]} - 1; index >= 0; index--)); do
    umount -R "${mounted[$index]}" 2>/dev/null || umount -R -l "${mounted[$index]}" || true
  done
  if findmnt -rn -o TARGET | grep -q "^$root/"; then
    echo "still mounted under $root; not removing it" >&2
  elif [[ $keep == false ]]; then
    rm -rf "$root"
  fi
  echo "logs in $work/"
}
trap clean_up EXIT

step() { printf '%s ... ' "$1"; }
elapsed_since() { echo "$(($(date +%s) - $1)) s"; }

step "debootstrap bookworm (minbase + git) into $root"
started=$(date +%s)
extra_packages=git
[[ $as_user == true ]] && extra_packages+=,sudo
debootstrap --variant=minbase --include="$extra_packages" bookworm "$root" "$mirror" \
  >"$work/debootstrap.log" 2>&1 || { echo "failed; see $work/debootstrap.log"; exit 1; }
elapsed_since "$started"

cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount -t sysfs sysfs "$root/sys" && mounted+=("$root/sys")
mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" && mounted+=("$root/dev")
mount -t tmpfs tmpfs "$root/tmp" && mounted+=("$root/tmp")

# As CI and a fresh login have it: no display, no terminal type, nothing of this host's setup.
in_fresh() {
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME="$home" LANG=C.UTF-8 "$@"
}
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
