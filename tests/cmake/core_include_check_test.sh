#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The core's include check (cmake/CoreIncludeCheck.cmake) passes a source that includes only
# the standard library and the core's own headers, and refuses a source with host headers,
# naming every one of them.
# Usage: core_include_check_test.sh CMAKE CHECK_SCRIPT FIXTURE_DIR
set -uo pipefail
cmake=$1 check=$2 fixtures=$3
failed=0

if ! output=$("$cmake" -DVURNU_CHECK_FILES="$fixtures/standard_only.cpp" -P "$check" 2>&1); then
  echo "refused a source with standard headers only:"
  echo "$output"
  failed=1
fi

bad=$fixtures/host_headers.cpp
if output=$("$cmake" -DVURNU_CHECK_FILES="$fixtures/standard_only.cpp;$bad" -P "$check" 2>&1); then
  echo "passed $bad"
  failed=1
fi
mapfile -t headers < <(sed -n 's/^#include [<"]\([^>"]*\)[>"].*/\1/p' "$bad")
((${#headers[@]} > 0)) || { echo "no includes in $bad"; exit 1; }
for header in "${headers[@]}"; do
  if ! grep -qF "$bad includes $header" <<<"$output"; then
    echo "did not name $header"
    failed=1
  fi
done
if grep -qF "standard_only.cpp includes" <<<"$output"; then
  echo "named a standard header:"
  echo "$output"
  failed=1
fi
((failed == 0)) && echo "the check passes standard headers and names all ${#headers[@]} host headers"
exit $failed
