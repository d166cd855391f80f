# SPDX-License-Identifier: GPL-2.0-or-later
# shellcheck shell=bash
# Paths in the scripts' messages as the caller can use them, sourced by the scripts that say
# where their logs are: the scripts work from the checkout, the user may have called them from
# anywhere.

# shown_path PATH CALLER_DIR: the absolute PATH relative to CALLER_DIR when it lies inside it,
# else PATH itself.
shown_path() {
  local path=$1 caller=$2
  if [[ $path == "$caller"/* ]]; then
    echo "${path#"$caller"/}"
  else
    echo "$path"
  fi
}
