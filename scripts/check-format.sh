#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails on every C++ file of ours that clang-format would change, and names it; files written
# by a generator (first line "// GENERATED FILE") are left as the generator writes them.
# Usage: scripts/check-format.sh [--fix]   (--fix formats them in place instead)
set -euo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t candidates < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t candidates < <(find src tests tools bench -name '*.cpp' -o -name '*.h' | sort)
fi
files=()
for file in "${candidates[@]}"; do
  [[ -f "$file" ]] || continue  # deleted but not yet committed
  IFS= read -r first_line <"$file" || true
  [[ "$first_line" == "// GENERATED FILE"* ]] || files+=("$file")
done

if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi

report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1) && status=0 || status=$?
if ((status == 0)); then
  echo "${#files[@]} files formatted as clang-format writes them"
  exit 0
fi
mapfile -t unformatted < <(grep -o '^[^:]*:[0-9]*:[0-9]*: error: code should be clang-formatted' \
  <<<"$report" | cut -d: -f1 | sort -u)
if ((${#unformatted[@]} == 0)); then
  echo "$report"  # clang-format itself failed
  exit "$status"
fi
echo "clang-format would change ${#unformatted[@]} files (scripts/check-format.sh --fix formats them):"
printf '  %s\n' "${unformatted[@]}"
exit 1
