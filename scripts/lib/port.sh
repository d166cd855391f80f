# SPDX-License-Identifier: GPL-2.0-or-later
# shellcheck shell=bash
# A TCP port as a user types it, sourced by scripts/serve-web.sh and its test.

# check_port TEXT: succeeds when TEXT is a port number, 1 to 65535, in plain decimal. A leading
# zero is refused rather than read one way by the shell (octal) and another by the server.
check_port() {
  [[ $1 =~ ^[1-9][0-9]{0,4}$ ]] && ((10#$1 <= 65535))
}
