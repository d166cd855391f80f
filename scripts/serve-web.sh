#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the page (the game compiled to WebAssembly, with its own page) if needed and serves it
# on 127.0.0.1 for a browser on this machine; Ctrl-C stops the server.
# Usage: scripts/serve-web.sh [PORT]   (8000 by default)
# The first run installs emscripten and builds, a minute or two; the build's output goes to
# build/logs/web-build.log. The folder it serves, build/web/page, plays from any static server.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/shown_path.sh
source scripts/lib/shown_path.sh
# shellcheck source=scripts/lib/port.sh
source scripts/lib/port.sh
if (($# > 1)); then
  echo "usage: $0 [PORT]" >&2
  exit 2
fi
port=${1:-8000}
if ! check_port "$port"; then
  echo "serve-web.sh: the port must be a number from 1 to 65535 without leading zeros, not '$port'" >&2
  echo "usage: $0 [PORT]" >&2
  exit 2
fi
scripts/install-deps.sh web

log=build/logs/web-build.log
shown_log=$(shown_path "$PWD/$log" "$caller")
mkdir -p build/logs
echo "Building the page (a minute or two the first time); log: $shown_log"
if ! { cmake --preset web && cmake --build --preset web; } >"$log" 2>&1; then
  echo "The build failed; the end of $shown_log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
exec python3 scripts/lib/serve_page.py build/web/page "$port"
