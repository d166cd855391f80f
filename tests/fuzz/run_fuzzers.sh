#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs every libFuzzer target of a build (each executable named *_fuzzer) for a fixed time, all
# at once, each from its committed seed corpus when there is one. Prints one line per target:
# runs, coverage and crashes; libFuzzer's own output goes to a log per target.
# Usage: run_fuzzers.sh <build-dir> <seconds>
set -euo pipefail

if (($# != 2)); then
  echo "usage: $0 <build-dir> <seconds>" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd)
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)

mapfile -t binaries < <(find "$build_dir" -type f -name '*_fuzzer' -perm -u+x | sort)
if ((${#binaries[@]} == 0)); then
  echo "no fuzz targets (*_fuzzer) built under $build_dir" >&2
  exit 1
fi

# A stack with every sanitizer report, not only the line it stopped on.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
logs=$build_dir/fuzz-logs
artifacts=$build_dir/fuzz-artifacts
mkdir -p "$logs" "$artifacts"

pids=()
for binary in "${binaries[@]}"; do
  target=$(basename "$binary")
  # New inputs go to a scratch corpus, so the committed seeds stay as they are.
  corpora=("$work/$target")
  [[ -d "$here/corpus/$target" ]] && corpora+=("$here/corpus/$target")
  mkdir -p "$work/$target"
  rm -f "$artifacts/$target-"*
  "$binary" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" "${corpora[@]}" >"$logs/$target.log" 2>&1 &
  pids+=($!)
done

# The last figure libFuzzer gives for a field such as "cov:", or "?" when it gave none.
last_figure() {
  local field=$1 log=$2 value
  value=$(grep -o "$field *[0-9]*" "$log" | tail -n 1 | grep -o '[0-9]*$' || true)
  echo "${value:-?}"
}

status=0
for index in "${!binaries[@]}"; do
  target=$(basename "${binaries[$index]}")
  log=$logs/$target.log
  exit_code=0
  wait "${pids[$index]}" || exit_code=$?
  runs=$(last_figure 'stat::number_of_executed_units:' "$log")
  coverage=$(last_figure 'cov:' "$log")
  features=$(last_figure 'ft:' "$log")
  found=("$artifacts/$target-"*)
  [[ -e "${found[0]}" ]] || found=()
  if ((exit_code == 0 && ${#found[@]} == 0)); then
    echo "$target: $runs runs, coverage $coverage edges ($features features), 0 crashes"
    continue
  fi
  status=1
  crashes=${#found[@]}
  ((crashes > 0)) || crashes=1  # ended badly without leaving an input behind
  echo "$target: $runs runs, coverage $coverage edges ($features features), $crashes crash," \
    "exit code $exit_code; log: $log"
  # What a reader needs to see the fault: the report up to its summary, and the failing input.
  # (Cut short by head, the pipes end early: that is no failure of this script.)
  sed -n '/ERROR: \|runtime error: \|check failed: /,/^SUMMARY:/p' "$log" | head -n 60 || true
  for artifact in "${found[@]}"; do
    echo "  input $artifact:"
    od -A d -t x1 "$artifact" | head -n 20 || true
  done
done
exit $status
