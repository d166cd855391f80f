#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks the Debian package from this repository's committed HEAD as a Debian maintainer and a
# player meet it, in two fresh minimal Debian 12 systems (debootstrap: bookworm, minbase):
#  - the build system gets only what apt-get build-dep installs for the package; an ordinary
#    user builds it there (Rules-Requires-Root: no), first with the nocheck profile before the
#    test packages are installed (-Pnocheck alone, and with DEB_BUILD_OPTIONS=nocheck), then
#    with them (DEB_BUILD_OPTIONS=nocheck alone, and with the tests), with `dpkg-buildpackage
#    -us -uc -b`, and then the source package; all binary builds must hold the same files;
#  - lintian --pedantic -I -E on the source and the binary package: no error, no warning;
#  - another fresh system installs the package with `apt install ./vurnu_*.deb`; autopkgtest
#    runs the package's tests against it;
#  - there, an ordinary user plays the winning game headless from a key script, with the
#    command `vurnu` from the home directory, with the desktop entry's Exec command from another
#    one and with its English action's from a third; each transcript must be exactly the
#    autopkgtest's expected one in that language.
# Run by hand, as root, with the Debian mirror reachable; it takes a few minutes (three on 15
# cores). Not part of scripts/test.sh or CI.
# Usage: scripts/debian-package-check.sh [--keep]
#   --keep  leave the fresh systems in place (their paths are printed) instead of removing them
set -euo pipefail

repository=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/fresh-debian.sh
source "$repository/scripts/lib/fresh-debian.sh"
for argument in "$@"; do
  case "$argument" in
    --keep) fresh_keep=true ;;
    *) sed -n '/^# Usage:/,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
fresh_start debian-package
work=$fresh_work
build_root=$work/build
install_root=$work/install
jobs=$(nproc)

# run_step NAME LOG COMMAND...: one line for the step; its output in LOG, shown when it fails.
run_step() {
  local name=$1 log=$2 started
  shift 2
  started=$(date +%s)
  step "$name"
  if ! "$@" >"$log" 2>&1 </dev/null; then
    echo "failed; the end of $log:"
    tail -n 40 "$log" | sed 's/^/    /'
    exit 1
  fi
  elapsed_since "$started"
}

# Both systems start from the same untouched minbase.
fresh_bootstrap "$build_root"
fresh_copy "$build_root" "$install_root"
fresh_mount "$build_root"
fresh_mount "$install_root"
as_root_in() { fresh_run "$1" /root "${@:2}"; }

# ---- Build, as the ordinary user builder, in /home/builder/vurnu.
chroot "$build_root" useradd --create-home --shell /bin/bash builder
source_dir=/home/builder/vurnu
git clone --quiet --no-local "$repository" "$build_root$source_dir"
version=$(sed -n '1s/^vurnu (\([^)]*\)).*/\1/p' "$build_root$source_dir/debian/changelog")
upstream_version=${version%-*}
# The upstream tarball: the same commit without debian/.
git -C "$build_root$source_dir" archive --format=tar.gz --prefix="vurnu-$upstream_version/" \
  -o "$build_root/home/builder/vurnu_$upstream_version.orig.tar.gz" HEAD -- . ':(exclude)debian'
chroot "$build_root" chown -R builder: /home/builder
as_builder() {
  fresh_run "$build_root" /home/builder runuser -u builder -- bash -c "cd $source_dir && $1"
}
apt_get_in() {
  local root=$1
  shift
  as_root_in "$root" env DEBIAN_FRONTEND=noninteractive apt-get -y --no-install-recommends "$@"
}

install_build_deps_without_tests() {
  apt_get_in "$build_root" update && apt_get_in "$build_root" -P nocheck build-dep "$source_dir"
}
run_step "build-dep without the test packages (-P nocheck)" "$work/build-dep-nocheck.log" \
  install_build_deps_without_tests
if as_root_in "$build_root" dpkg-query -W -f="\${Status}" libgtest-dev 2>/dev/null |
  grep -q "install ok installed"; then
  echo "the nocheck profile still installed GoogleTest"; exit 1
fi
# build_without_tests NAME OPTIONS ARGUMENTS: a binary build that must neither build nor run the
# tests; its package goes to ../NAME.
build_without_tests() {
  run_step "dpkg-buildpackage -us -uc -b $3 (DEB_BUILD_OPTIONS='$2')" "$work/build-$1.log" \
    as_builder "DEB_BUILD_OPTIONS='$2' dpkg-buildpackage -us -uc -b $3 &&
      mkdir -p ../$1 && mv ../vurnu_*.deb ../$1/"
  if grep -q "tests passed" "$work/build-$1.log"; then
    echo "the nocheck build ran the tests"; exit 1
  fi
}
# The profile alone, as a bootstrapper gives it, and both together, as the profile's users do.
build_without_tests nocheck-profile "parallel=$jobs" -Pnocheck
build_without_tests nocheck "nocheck parallel=$jobs" -Pnocheck

run_step "build-dep" "$work/build-dep.log" apt_get_in "$build_root" build-dep "$source_dir"
# The option alone, with the test packages installed.
build_without_tests nocheck-option "nocheck parallel=$jobs" ""
run_step "dpkg-buildpackage -us -uc -b (with the tests)" "$work/build.log" as_builder \
  "DEB_BUILD_OPTIONS='parallel=$jobs' dpkg-buildpackage -us -uc -b"
grep -E "tests passed|tests failed" "$work/build.log" | sed 's/^/    /'
run_step "dpkg-buildpackage -us -uc -S (the source package)" "$work/build-source.log" as_builder \
  "dpkg-buildpackage -us -uc -S"
deb=vurnu_${version}_$(as_root_in "$build_root" dpkg --print-architecture).deb
built=$build_root/home/builder
# What a package holds: every path with its mode, owner and time, and every file's MD5 sum.
package_listing() { dpkg-deb --contents "$1" && dpkg-deb --info "$1" md5sums; }
package_listing "$built/$deb" >"$work/package.check"
for nocheck in nocheck-profile nocheck nocheck-option; do
  package_listing "$built/$nocheck/$deb" >"$work/package.$nocheck"
  diff -u "$work/package.$nocheck" "$work/package.check" >"$work/package.$nocheck.diff" ||
    { echo "the $nocheck build differs from the one with the tests: $work/package.$nocheck.diff"
      exit 1; }
done
echo "the builds with and without nocheck hold the same files, bit for bit"

run_step "apt-get install lintian" "$work/lintian-install.log" \
  apt_get_in "$build_root" install lintian
step "lintian --pedantic -I -E"
# With --show-overrides lintian counts an overridden warning as a warning in its exit code; the
# verdict is taken from the tags it prints instead: E: and W: are those not overridden.
as_builder "lintian --pedantic -I -E --show-overrides \
  ../vurnu_${version}_source.changes ../${deb%.deb}.changes" >"$work/lintian.log" 2>&1 || true
if grep -q '^[EW]: ' "$work/lintian.log" || ! grep -q '^[NOIPXC]: ' "$work/lintian.log"; then
  echo "errors or warnings, or no report at all:"; sed 's/^/    /' "$work/lintian.log"; exit 1
fi
echo "no error, no warning; what it says (O: an override, with its reason above it):"
sed 's/^/    /' "$work/lintian.log"

# ---- Install and play, in the other fresh system.
cp "$built/$deb" "$install_root/root/"
run_step "apt install ./$deb" "$work/install.log" \
  as_root_in "$install_root" bash -c "cd /root && apt-get update &&
    DEBIAN_FRONTEND=noninteractive apt install -y ./$deb"
missing=()
for file in /usr/games/vurnu /usr/games/vurnu-picture /usr/games/vurnu-play \
            /usr/share/man/man6/vurnu.6.gz /usr/share/man/man1/vurnu-picture.1.gz \
            /usr/share/man/man1/vurnu-play.1.gz /usr/share/applications/vurnu.desktop \
            /usr/share/bash-completion/completions/vurnu \
            /usr/share/bash-completion/completions/vurnu-picture \
            /usr/share/bash-completion/completions/vurnu-play \
            /usr/share/icons/hicolor/scalable/apps/vurnu.svg \
            /usr/share/metainfo/io.github.vurnu.vurnu.metainfo.xml \
            /usr/share/vurnu/vurnu.pal /usr/share/vurnu/vurnu.kuv; do
  [[ -f $install_root$file ]] || missing+=("$file")
done
((${#missing[@]} == 0)) || { echo "not installed: ${missing[*]}"; exit 1; }
echo "installed: the three commands, their manual pages and bash completions, desktop entry,"
echo "    icon, metainfo, data"

git clone --quiet --no-local "$repository" "$install_root/root/vurnu"
run_step "apt-get install autopkgtest" "$work/autopkgtest-install.log" \
  apt_get_in "$install_root" install autopkgtest
run_step "autopkgtest ./$deb ./vurnu/ -- null" "$work/autopkgtest.log" \
  as_root_in "$install_root" bash -c "cd /root && autopkgtest --output-dir=/root/autopkgtest-out \
    ./$deb ./vurnu/ -- null"
sed -n '/@@@ summary$/,$p' "$work/autopkgtest.log" | grep -E "^[a-z-]+ +(PASS|FAIL|SKIP)" |
  sed 's/^/    /'

# A player with a login shell, so with the PATH of /etc/profile, which has /usr/games.
chroot "$install_root" useradd --create-home --shell /bin/bash player
mkdir -p "$install_root/srv/vurnu-check"
cp "$install_root"/root/vurnu/debian/tests/winning-game.{keys,fi.transcript,en.transcript} \
  "$install_root/srv/vurnu-check/"
as_player() { fresh_run "$install_root" /home/player runuser -l player -c "$1"; }
# desktop_exec GROUP: the Exec command of that group of the desktop entry.
desktop_exec() {
  sed -n "/^\[$1\]\$/,/^\[/s/^Exec=//p" "$install_root/usr/share/applications/vurnu.desktop"
}
exec_command=$(desktop_exec "Desktop Entry")
english_command=$(desktop_exec "Desktop Action english")
for command in "$exec_command" "$english_command"; do
  if [[ -z $command || $command == *%* ]]; then
    echo "the desktop entry's Exec is missing or takes arguments: '$command'"; exit 1
  fi
done

# play_and_check NAME DIRECTORY LANGUAGE COMMAND: COMMAND with the key script, headless, in
# DIRECTORY (in the player's home); it must win the game in order and print exactly the expected
# transcript in LANGUAGE (fi or en).
play_and_check() {
  local name=$1 directory=$2 language=$3 command=$4 status=0
  step "$name: $command, in ~/$directory"
  as_player "mkdir -p ~/$directory && cd ~/$directory && $command --video=none \
    --keys=/srv/vurnu-check/winning-game.keys --transcript=transcript.txt" \
    >"$work/$name.log" 2>&1 || status=$?
  if ((status != 0)) || grep -q "key script is used up" "$work/$name.log" ||
     ! cmp -s "$install_root/srv/vurnu-check/winning-game.$language.transcript" \
       "$install_root/home/player/$directory/transcript.txt"; then
    echo "failed (exit code $status):"; sed 's/^/    /' "$work/$name.log"; exit 1
  fi
  echo "won the game"
  sed 's/^/    /' "$work/$name.log"
}
play_and_check from-home . "fi" vurnu
play_and_check from-desktop-entry elsewhere "fi" "$exec_command"
play_and_check from-desktop-action elsewhere-en en "$english_command"
as_player "command -v vurnu vurnu-picture vurnu-play && vurnu --version" | sed 's/^/    /'
echo "the package: built with its Build-Depends alone, lintian clean, installed, tested, played"
