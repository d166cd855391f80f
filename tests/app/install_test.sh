#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the build into a scratch prefix, then starts the installed game from an unrelated
# directory: it must find its own title picture, and every installed file must be in place.
# Then the same install rules, as a build of the game alone meets them.
# Usage: install_test.sh BUILD_DIR BIN_DIR INSTALLED_DATA_DIR
#   BIN_DIR: where the executables go, relative to the prefix (bin; Debian's package: games)
#   INSTALLED_DATA_DIR: the data directory the build was configured for (such as /usr/share/vurnu)
set -euo pipefail
build_dir=$1
bin_dir=$2
installed_data_dir=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

# Not installed yet: in a directory without the files, they are simply not found (error 53).
empty=$(mktemp -d)
trap 'rm -rf "$prefix" "$empty"' EXIT
printf '{F1}\n' >"$empty/keys"
(cd "$empty" && "$build_dir/src/app/vurnu" --video=none --audio=none --keys=keys \
  --transcript=transcript >/dev/null 2>stderr)
if [[ ! -d $installed_data_dir ]]; then  # (an earlier install there would be found)
  grep -q "^File not found in module VURNIS" "$empty/transcript" ||
    { echo "an uninstalled game without its files did not say File not found:"; cat "$empty/transcript"; exit 1; }
  # The report, unseen on the screen, is repeated once the run is over.
  grep -q "^vurnu: stopped: File not found in module VURNIS" "$empty/stderr" ||
    { echo "the report was not repeated on standard error:"; cat "$empty/stderr"; exit 1; }
  # ... with the file, where the game looked for it and what to do.
  grep -q "^vurnu: vurnu.pal is not in $empty or .*; give the directory that holds vurnu.pal and vurnu.kuv with --data-dir=DIR$" "$empty/stderr" ||
    { echo "the cause of the stop was not told:"; cat "$empty/stderr"; exit 1; }
fi

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

for file in "$bin_dir/vurnu" "$bin_dir/vurnu-picture" "$bin_dir/vurnu-play" \
            share/vurnu/vurnu.pal share/vurnu/vurnu.kuv \
            share/applications/vurnu.desktop share/icons/hicolor/scalable/apps/vurnu.svg \
            share/metainfo/io.github.vurnu.vurnu.metainfo.xml share/man/man6/vurnu.6; do
  [[ -e "$prefix/$file" ]] || { echo "missing after install: $file"; exit 1; }
done

elsewhere=$(mktemp -d)
trap 'rm -rf "$prefix" "$empty" "$elsewhere"' EXIT
cd "$elsewhere"
printf '\\r\n' >keys
"$prefix/$bin_dir/vurnu" --video=none --audio=none --keys=keys --transcript=transcript \
  --snapshot-dir=shots 2>/dev/null
if grep -q "not found" transcript; then
  echo "the installed game did not find its data files:"; cat transcript; exit 1
fi
grep -q "Vurnujen talo" transcript || { echo "the title screen never came"; exit 1; }
[[ -s shots/0001.png ]] || { echo "no snapshot of the title picture"; exit 1; }
echo "installed game plays from $elsewhere"

# A build of the game alone (the play preset builds no tools) installs with the same rules: the
# game with its own page and completion, nothing of the tools. Its stand-in is a copy of this
# build's install scripts that points at a folder with the game's executable only.
game_only=$(mktemp -d)
game_only_prefix=$(mktemp -d)
trap 'rm -rf "$prefix" "$empty" "$elsewhere" "$game_only" "$game_only_prefix"' EXIT
(cd "$build_dir" && find . -name cmake_install.cmake) | while read -r script; do
  mkdir -p "$game_only/$(dirname "$script")"
  sed "s|$build_dir|$game_only|g" "$build_dir/$script" >"$game_only/$script"
done
cp -R "$build_dir/man" "$game_only/"
mkdir -p "$game_only/src/app"
cp "$build_dir/src/app/vurnu" "$game_only/src/app/"
cmake --install "$game_only" --prefix "$game_only_prefix" >"$game_only/install.log" 2>&1 ||
  { echo "a build of the game alone does not install:"; cat "$game_only/install.log"; exit 1; }
for file in "$bin_dir/vurnu" share/vurnu/vurnu.pal share/man/man6/vurnu.6 \
            share/bash-completion/completions/vurnu; do
  [[ -e "$game_only_prefix/$file" ]] || { echo "the game alone installed without $file"; exit 1; }
done
for tool in vurnu-picture vurnu-play; do
  leftovers=$(find "$game_only_prefix" -name "$tool*")
  [[ -z $leftovers ]] || { echo "the game alone installed $tool's files: $leftovers"; exit 1; }
done
echo "a build of the game alone installs the game and its own page and completion"
