#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The newest entry of debian/changelog packages the project's own version: its version without
# the epoch and the Debian revision is the one CMakeLists.txt gives.
# Usage: changelog_version_test.sh CHANGELOG PROJECT_VERSION
set -euo pipefail
changelog=$1
project_version=$2

# "vurnu (1:0.1.0-1) unstable; urgency=medium" -> 1:0.1.0-1
package_version=$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$changelog")
[[ -n $package_version ]] || { echo "no version on the first line of $changelog"; exit 1; }
upstream_version=${package_version#*:}
upstream_version=${upstream_version%-*}
if [[ $upstream_version != "$project_version" ]]; then
  echo "debian/changelog packages $upstream_version ($package_version);" \
    "the project is $project_version"
  exit 1
fi
echo "debian/changelog packages $project_version"
