#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A disk that fills up under the run's output files (a small tmpfs, mounted for the test): each
# file that cannot be written is said in one line, the run ends in order with exit code 3, and
# no empty or half-written file is left: a snapshot that did not fit leaves nothing, and
# vurnu-picture keeps the old pair when the new image does not fit.
# Usage: full_disk_test.sh VURNU VURNU_PICTURE DATA_DIR WORK_DIR
# Exit code 77 (skipped) when a tmpfs cannot be mounted (not root, or no permission).
set -u
picture_tool=$2
set -- "$1" "$3" "$4"
support=$(dirname "${BASH_SOURCE[0]}")/../support
# shellcheck source-path=SCRIPTDIR source=../support/checks.sh
source "$support/checks.sh"
# shellcheck source-path=SCRIPTDIR source=../support/test_arguments.sh
source "$support/test_arguments.sh" "$@"

disk="$work/disk"
mkdir -p "$disk"
# SIZE: mounts a new tmpfs of that size at $disk, in place of the last.
mount_disk() {
  umount "$disk" 2>/dev/null
  mount -t tmpfs -o "size=$1" vurnu-test "$disk" 2>/dev/null
}
if ! mount_disk 64k; then
  echo "SKIP: cannot mount a tmpfs here"
  exit 77
fi
trap 'umount "$disk" 2>/dev/null' EXIT

# --- The game: Enter at the picture, Esc at the title, Q, Esc and Enter through the credits,
# with a WAV file that outgrows the disk at once and five snapshots that find no room.
printf '\\r\n\\e\nQ\n\\e\n\\r\n' >"$work/quit.keys"
"$vurnu" --video=none --data-dir="$data_dir" --keys="$work/quit.keys" \
  --audio=wav:"$disk/run.wav" --snapshot-dir="$disk/shots" >/dev/null 2>"$work/run.err"
code=$?
((code == 3)) || fail "full disk: exit code $code: $(cat "$work/run.err")"
snapshot_lines=$(grep -c "^vurnu: cannot write the snapshot $disk/shots/000[1-9].png: No space left on device$" "$work/run.err")
wav_lines=$(grep -c "^vurnu: cannot write the WAV file $disk/run.wav: No space left on device$" "$work/run.err")
((snapshot_lines >= 1 && wav_lines == 1)) ||
  fail "full disk: standard error was: $(cat "$work/run.err")"
(($(wc -l <"$work/run.err") == snapshot_lines + wav_lines)) ||
  fail "full disk: more than one line a failure: $(cat "$work/run.err")"
leftover=$(find "$disk/shots" -type f)
[[ -z $leftover ]] || fail "full disk: files left in the snapshot folder: $leftover"

# --- vurnu-picture: the old pair (67 kB) on a disk with room for the new palette but not for
# the new image beside it.
mount_disk 128k || fail "cannot mount the second tmpfs"
"$picture_tool" export "$data_dir/vurnu" "$work/title.png" >/dev/null 2>&1 ||
  fail "could not export the title picture"
cp "$data_dir/vurnu.pal" "$data_dir/vurnu.kuv" "$disk/"
printf '0\r\n' >>"$disk/vurnu.pal"  # an old pair that is not what the import would write
cp "$disk/vurnu.pal" "$work/old.pal"
"$picture_tool" import "$work/title.png" "$disk/vurnu" >/dev/null 2>"$work/import.err"
code=$?
((code != 0)) || fail "import onto a full disk: exit code 0"
[[ $(cat "$work/import.err") == *"$disk/vurnu.kuv: No space left on device"* ]] ||
  fail "import onto a full disk: standard error was: $(cat "$work/import.err")"
cmp -s "$disk/vurnu.pal" "$work/old.pal" || fail "import onto a full disk: the old palette was replaced"
cmp -s "$disk/vurnu.kuv" "$data_dir/vurnu.kuv" || fail "import onto a full disk: the old image changed"
[[ $(find "$disk" -type f | sort | tr '\n' ' ') == "$disk/vurnu.kuv $disk/vurnu.pal " ]] ||
  fail "import onto a full disk: files left: $(find "$disk" -type f)"

finish_checks "a full disk was said and left no half-written file"
