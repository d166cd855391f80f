# shellcheck shell=bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced, not run: the check shared by the key recorder's round trips. A run played by a person
# (in a window or a terminal, on the real clock) wrote $work/played.keys with --record-keys,
# $work/played.txt with --transcript and $work/played/ with --snapshot-dir; the recorded keys
# played back headless on the virtual clock must print the same transcript and show the same
# screen at every wait. Needs `vurnu`, `data_dir` and `work` (test_arguments.sh) and `fail`.
# shellcheck disable=SC2154  # vurnu, data_dir and work come from the sourcing script

expect_replay_like_played() {
  [[ -s $work/played.keys ]] || fail "no keys were recorded"
  "$vurnu" --video=none --audio=none --data-dir="$data_dir" --keys="$work/played.keys" \
    --transcript="$work/replayed.txt" --snapshot-dir="$work/replayed" 2>"$work/replayed.err" ||
    fail "the replay failed: $(cat "$work/replayed.err")"
  diff -u "$work/played.txt" "$work/replayed.txt" ||
    fail "the replay's transcript differs from the played run's; the keys:
$(cat "$work/played.keys")"
  local played replayed
  played=$(cd "$work/played" && ls)
  replayed=$(cd "$work/replayed" && ls)
  [[ $played == "$replayed" ]] ||
    fail "the replay took $(wc -w <<<"$replayed") snapshots, the played run $(wc -w <<<"$played")"
  local name
  for name in $played; do
    cmp -s "$work/played/$name" "$work/replayed/$name" ||
      fail "the replay's screen $name differs from the played run's"
  done
}
