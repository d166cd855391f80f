#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the build into a scratch prefix and checks what software centres, desktops, `man`
# and bash read there: the AppStream metainfo passes appstreamcli's pedantic validation without
# a single remark, the desktop entry desktop-file-validate's, with its action for the game in
# English; every installed executable has a manual page and a bash completion that completes
# its options, each page's SEE ALSO names only installed pages, the pages format without a
# warning, and the game's page lists --help and --version.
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
desktop_entry=$prefix/share/applications/vurnu.desktop
if command -v desktop-file-validate >/dev/null; then
  remarks=$(desktop-file-validate "$desktop_entry" 2>&1) || fail "desktop-file-validate fails"
  [[ -z $remarks ]] || fail "desktop-file-validate has remarks: $remarks"
else
  echo "desktop-file-validate is not installed (desktop-file-utils): the entry is not validated"
fi
grep -qx 'Exec=vurnu --language=en' "$desktop_entry" ||
  fail "the desktop entry has no action that starts the game in English"

# What bash offers after WORDS (the last one being completed), with the installed completions.
completions_of() {
  # shellcheck disable=SC1091,SC2034  # bash-completion's own variables
  bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    source "$1/share/bash-completion/completions/$2"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    "$(complete -p "$1" | sed "s/.*-F \([^ ]*\) .*/\1/")" "$1" "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
    printf "%s\n" "${COMPREPLY[@]}"' completion "$prefix" "$@"
}
for executable in "$prefix/$bin_dir"/*; do
  name=$(basename "$executable")
  [[ -f $prefix/share/bash-completion/completions/$name ]] ||
    fail "$name is installed without a bash completion"
done
if [[ -f /usr/share/bash-completion/bash_completion ]]; then
  [[ $(completions_of vurnu --vo) == "--volume=" ]] ||
    fail "bash completes \"vurnu --vo\" as \"$(completions_of vurnu --vo)\""
  [[ $(completions_of vurnu --video '') == $'window\nterminal\ntext\nnone' ]] ||
    fail "bash completes \"vurnu --video \" as \"$(completions_of vurnu --video '')\""
  [[ $(completions_of vurnu-picture '') == $'import\nexport' ]] ||
    fail "bash completes \"vurnu-picture \" as \"$(completions_of vurnu-picture '')\""
  [[ $(completions_of vurnu-play --ver) == "--version" ]] ||
    fail "bash completes \"vurnu-play --ver\" as \"$(completions_of vurnu-play --ver)\""
else
  echo "bash-completion is not installed: the completions are not tried"
fi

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
