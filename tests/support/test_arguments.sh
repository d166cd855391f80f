# shellcheck shell=bash disable=SC2034  # the variables are for the sourcing script
# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced, not run, with the arguments of a test script run as SCRIPT VURNU DATA_DIR WORK_DIR:
# sets `vurnu` (the game), `data_dir` (the title picture's files) and `work`, a new empty
# directory for the script's files.
vurnu=$1
data_dir=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
