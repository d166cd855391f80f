#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs each libFuzzer target for a fixed time from its committed seed corpus.
# Usage: run_fuzzers.sh <build-dir> <seconds>
set -eu

if [ $# -ne 2 ]; then
  echo "usage: $0 <build-dir> <seconds>" >&2
  exit 2
fi
build_dir=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
artifacts=$build_dir/fuzz-artifacts
mkdir -p "$artifacts"
trap 'rm -rf "$work"' EXIT INT TERM

status=0
for target in read_number_fuzzer load_image_fuzzer music_interpreter_fuzzer; do
  binary=$build_dir/tests/fuzz/$target
  if [ ! -x "$binary" ]; then
    echo "$target: not built at $binary" >&2
    status=1
    continue
  fi
  # New inputs go to a scratch corpus, so the committed seeds stay as they are.
  mkdir -p "$work/$target"
  echo "== $target for ${seconds}s"
  if ! "$binary" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$target-" "$work/$target" "$here/corpus/$target"; then
    echo "$target: failed; the failing input:" >&2
    ls "$artifacts/$target-"* >&2 2>/dev/null || true
    for artifact in "$artifacts/$target-"*; do
      [ -f "$artifact" ] && od -A d -t x1 "$artifact" | head -20 >&2
    done
    status=1
  fi
done
exit $status
