#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The number reader built for WebAssembly must read every case of the probe exactly as the
# native build does: runs both probes and compares their output line for line.
# Usage: compare_number_probes.sh NATIVE_PROBE WORK_DIR WASM_COMMAND...
set -euo pipefail
native_probe=$1
work_dir=$2
shift 2

if [[ ! -x "$native_probe" ]]; then
  echo "no native probe at $native_probe; build it with" \
    "cmake --build --preset release --target vurnu_number_reader_probe" >&2
  exit 1
fi
mkdir -p "$work_dir"
"$native_probe" "$work_dir/native.txt"
"$@" "$work_dir/wasm.txt"
if ! cmp -s "$work_dir/native.txt" "$work_dir/wasm.txt"; then
  echo "the WebAssembly build reads numbers differently (native <, WebAssembly >):" >&2
  diff "$work_dir/native.txt" "$work_dir/wasm.txt" | head -n 40 >&2 || true
  exit 1
fi
echo "$(wc -l <"$work_dir/native.txt") cases, the same in both builds"
