# shellcheck shell=bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced, not run: a test script's checks, each failure said and counted, the verdict at the end.

failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Ends the script: exit code 1 after any failure, else 0 with SUCCESS_TEXT.
finish_checks() {
  if ((failures > 0)); then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "$1"
  exit 0
}
