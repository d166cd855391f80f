#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Start-up of the game's window under Xvfb, as a whole process: the time from starting vurnu
# to its window being shown, and its resident memory and thread count two seconds later, while
# the intro tune plays (medians of RUNS runs). With --dosbox, the same of Debian's DOSBox
# starting with nothing to run, the reference.
#
# Usage: bench/window/startup.sh [--dosbox] [--runs=N] [BUILD_DIR] [-- VURNU_OPTIONS...]
#   BUILD_DIR defaults to build/release, RUNS to 10. SDL_AUDIODRIVER and the other SDL variables
#   are passed on, so `SDL_AUDIODRIVER=dummy bench/window/startup.sh` leaves the sound out.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
runs=10
dosbox=false
build=$repo/build/release
vurnu_options=()
while (($#)); do
  case $1 in
    --dosbox) dosbox=true ;;
    --runs=*) runs=${1#--runs=} ;;
    --) shift; vurnu_options=("$@"); break ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) build=$1 ;;
  esac
  shift
done
probe=$build/bench/window/vurnu_window_startup
[[ -x $probe ]] || { echo "no $probe (build the release preset first)" >&2; exit 2; }

work=$(mktemp -d)
# shellcheck source-path=SCRIPTDIR source=../../tests/frontend/window/xvfb_session.sh
source "$repo/tests/frontend/window/xvfb_session.sh"
require_window_tools
remove_work() { session_cleanup; rm -rf "$work"; }
start_xvfb
trap remove_work EXIT

if $dosbox; then
  command -v dosbox >/dev/null || { echo "dosbox is not installed" >&2; exit 2; }
  printf '[sdl]\noutput=surface\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n' \
    >"$work/dosbox.conf"
  command=(dosbox -conf "$work/dosbox.conf" -noconsole)
  name=DOSBox
else
  vurnu=$build/src/app/vurnu
  [[ -x $vurnu ]] || { echo "no $vurnu (build the release preset first)" >&2; exit 2; }
  command=("$vurnu" --data-dir="$repo/assets" "${vurnu_options[@]}")
  name="Vurnujen talo"
  # The remembered window would follow from run to run; each run starts as the first.
  export XDG_STATE_HOME=$work/state
fi

for _ in $(seq "$runs"); do
  "$probe" --name="$name" -- "${command[@]}" 2>>"$work/probe.err" | tail -n 1
done >"$work/figures.txt"
cat "$work/figures.txt"
echo "${command[*]}"
# Lines of: window mapped A ms, first frame B ms, after C ms: RSS D MB, E threads
median() {
  awk -v field="$1" '{ print $field }' "$work/figures.txt" | sort -n |
    awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
echo "window shown $(median 3) ms, first frame readable $(median 7) ms, after 2 s:" \
  "RSS $(median 13) MB, $(median 15) threads (medians of $(wc -l <"$work/figures.txt") runs)"
