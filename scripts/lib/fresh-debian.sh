# SPDX-License-Identifier: GPL-2.0-or-later
# shellcheck shell=bash
# Fresh minimal Debian 12 systems for the by-hand checks (scripts/fresh-debian-check.sh,
# scripts/debian-package-check.sh), sourced by them. Each system is made by debootstrap
# (bookworm, minbase) in a work folder under /var/tmp (or $VURNU_FRESH_DIR), with /proc, /sys,
# /dev and /tmp mounted inside; at exit everything is unmounted and the systems are removed,
# the logs kept beside them. Needs root and the Debian mirror.

fresh_mirror=http://deb.debian.org/debian
fresh_keep=false  # true leaves the systems in place for a look inside
fresh_work=
fresh_roots=()
fresh_mounted=()

step() { printf '%s ... ' "$1"; }
elapsed_since() { echo "$(($(date +%s) - $1)) s"; }

# fresh_start NAME: checks for root and debootstrap, makes the work folder (fresh_work) and
# arms the clean-up for the exit.
fresh_start() {
  if (($(id -u) != 0)); then
    echo "debootstrap and the mounts need root" >&2
    exit 1
  fi
  if ! command -v debootstrap >/dev/null; then
    apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
  fi
  mkdir -p "${VURNU_FRESH_DIR:-/var/tmp}"
  fresh_work=$(mktemp -d "${VURNU_FRESH_DIR:-/var/tmp}/vurnu-$1.XXXXXX")
  trap fresh_clean_up EXIT
}

# fresh_bootstrap ROOT [EXTRA_PACKAGES]: a minimal bookworm in ROOT, with the comma-separated
# extra packages; its log is ROOT.debootstrap.log. Stops the script when it fails.
fresh_bootstrap() {
  local root=$1 extra_packages=${2:-} started options=(--variant=minbase) what=minbase
  if [[ -n $extra_packages ]]; then
    options+=(--include="$extra_packages")
    what+=" + ${extra_packages//,/, }"
  fi
  fresh_roots+=("$root")
  started=$(date +%s)
  step "debootstrap bookworm ($what) into $root"
  debootstrap "${options[@]}" bookworm "$root" "$fresh_mirror" >"$root.debootstrap.log" 2>&1 ||
    { echo "failed; see $root.debootstrap.log"; exit 1; }
  elapsed_since "$started"
}

# fresh_copy FROM TO: another fresh system, copied from one that is not mounted yet.
fresh_copy() {
  fresh_roots+=("$2")
  cp -a "$1" "$2"
}

# fresh_mount ROOT: the name service, /proc, /sys, /dev and a private /tmp inside ROOT.
fresh_mount() {
  local root=$1
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc" && fresh_mounted+=("$root/proc")
  mount -t sysfs sysfs "$root/sys" && fresh_mounted+=("$root/sys")
  mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" && fresh_mounted+=("$root/dev")
  mount -t tmpfs tmpfs "$root/tmp" && fresh_mounted+=("$root/tmp")
}

# fresh_run ROOT HOME COMMAND...: COMMAND inside ROOT as CI and a fresh login have it: no
# display, no terminal type, nothing of this host's environment.
fresh_run() {
  local root=$1 home=$2
  shift 2
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME="$home" LANG=C.UTF-8 "$@"
}

# Unmounts in reverse order; removes a system only once nothing is mounted inside it any more,
# so that a failed unmount can never take the host's /dev with it.
fresh_clean_up() {
  local index mount_point root
  for ((index = ${#fresh_mounted[@]} - 1; index >= 0; index--)); do
    mount_point=${fresh_mounted[$index]}
    umount -R "$mount_point" 2>/dev/null || umount -R -l "$mount_point" || true
  done
  for root in "${fresh_roots[@]}"; do
    if findmnt -rn -o TARGET | grep -q "^$root/"; then
      echo "still mounted under $root; not removing it" >&2
    elif [[ $fresh_keep == false ]]; then
      rm -rf "$root"
    fi
  done
  echo "logs in $fresh_work/"
}
