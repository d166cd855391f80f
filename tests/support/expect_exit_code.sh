#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs COMMAND and passes when it exits with exactly CODE; its output is shown either way.
# Usage: expect_exit_code.sh CODE COMMAND [ARGUMENT...]
expected=$1
shift
"$@"
code=$?
if ((code != expected)); then
  echo "FAIL: exit code $code, not $expected: $*"
  exit 1
fi
