#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the build into a scratch prefix and checks what software centres and `man` read
# there: the AppStream metainfo passes appstreamcli's pedantic validation without a single
# remark, every installed executable has a manual page, each page's SEE ALSO names only
# installed pages, the pages format without a warning, and the game's page lists --help and
# --version.
# Usage: installed_metadata_test.sh BUILD_DIR BIN_DIR
#   BIN_DIR: where the executables go, relative to the prefix (bin; Debian's package: games)
set -euo pipefail
build_dir=$1
bin_dir=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
failures=0
fail() {
  echo "$*"
  failures=$((failures + 1))
}

# "Validation was successful." alone; any info or pedantic remark adds a count after it.
validation=$(appstreamcli validate-tree --pedantic --no-net --explain "$prefix" 2>&1) || true
if [[ "$validation" != *"Validation was successful." ]] || grep -q '^[EWIP]: ' <<<"$validation"; then
  fail "appstreamcli has remarks on the installed metadata: $validation"
fi
grep -q "<binary>vurnu</binary>" "$prefix"/share/metainfo/*.metainfo.xml ||
  fail "the metainfo does not say it provides the vurnu executable"

pages=()
for page in "$prefix"/share/man/man*/*; do
  pages+=("$(basename "$page")")
  warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z "$page" 2>&1) ||
    fail "groff could not format $page"
  [[ -z "$warnings" ]] || fail "groff warns on $(basename "$page"): $warnings"
done
for executable in "$prefix/$bin_dir"/*; do
  name=$(basename "$executable")
  compgen -G "$prefix/share/man/man[1-8]/$name.[1-8]" >/dev/null ||
    fail "$name is installed without a manual page"
done
for page in "$prefix"/share/man/man*/*; do
  # The references after SEE ALSO, such as ".BR vurnu\-play (1),".
  references=$(sed -n '/^\.SH SEE ALSO/,/^\.SH/p' "$page" |
    sed -n 's/^\.BR \([^ ]*\) (\([0-9]\)).*/\1.\2/p' | sed 's/\\-/-/g')
  [[ -n "$references" ]] || fail "$(basename "$page") has no SEE ALSO"
  for reference in $references; do
    [[ " ${pages[*]} " == *" $reference "* ]] ||
      fail "$(basename "$page") refers to $reference, which is not installed"
  done
done
game_page=$prefix/share/man/man6/vurnu.6
for option in help version; do
  grep -q "^\.B.*\\\\-\\\\-$option" "$game_page" || fail "vurnu.6 does not list --$option"
done

((failures == 0)) || exit 1
echo "metainfo valid; pages for ${pages[*]}"
