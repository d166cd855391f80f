#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The browser command's port, without emscripten: a port typed with a leading zero, out of range
# or not a number is refused with exit code 2 and one line that names it, before anything is
# installed or built; the server says "Open http://..." only once its port is bound, and a busy
# port in one line, without a traceback.
# Usage: serve_web_port_test.sh SOURCE_DIR WORK_DIR
set -u
source_dir=$1
work=$2
# shellcheck source-path=SCRIPTDIR source=../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/port.sh
source "$source_dir/scripts/lib/port.sh"
rm -rf "$work"
mkdir -p "$work/page"
echo "the page" >"$work/page/index.html"

for port in 1 80 8000 65535; do
  check_port "$port" || fail "port $port refused"
done
for port in 0 08 0019 00 65536 99999 123456 -1 +80 8e3 0x50 abc "" " 80" "80 " 8000a; do
  check_port "$port" && fail "port '$port' accepted"
done

# serve-web.sh itself refuses before it installs or builds anything.
for arguments in 08 0019 65536 abc "8000 8001"; do
  # shellcheck disable=SC2086  # "8000 8001" is two arguments on purpose
  "$source_dir/scripts/serve-web.sh" $arguments >"$work/out" 2>"$work/err"
  code=$?
  ((code == 2)) || fail "serve-web.sh $arguments: exit code $code, not 2"
  [[ ! -s $work/out ]] || fail "serve-web.sh $arguments: printed $(cat "$work/out")"
  if [[ $arguments != *" "* ]]; then
    grep -q "from 1 to 65535.*'$arguments'" "$work/err" ||
      fail "serve-web.sh $arguments: standard error was: $(cat "$work/err")"
  fi
done

# The server on a port that another one holds: one line, exit 1, no "Open".
serve() { python3 "$source_dir/scripts/lib/serve_page.py" "$work/page" "$1"; }
python3 -c '
import socket, time
holder = socket.socket()
holder.bind(("127.0.0.1", 0))
holder.listen()
print(holder.getsockname()[1], flush=True)
time.sleep(60)
' >"$work/held" &
holder=$!
for _ in $(seq 50); do [[ -s $work/held ]] && break; sleep 0.1; done
busy_port=$(cat "$work/held")
serve "$busy_port" >"$work/busy.out" 2>"$work/busy.err"
code=$?
kill "$holder"
((code == 1)) || fail "busy port: exit code $code, not 1"
[[ ! -s $work/busy.out ]] || fail "busy port: printed $(cat "$work/busy.out")"
if [[ $(wc -l <"$work/busy.err") != 1 ]] ||
   ! grep -q "cannot serve on 127.0.0.1:$busy_port: " "$work/busy.err"; then
  fail "busy port: standard error was: $(cat "$work/busy.err")"
fi

# A free port: "Open ..." once bound, and the page is served there.
free_port=$(python3 -c '
import socket
probe = socket.socket()
probe.bind(("127.0.0.1", 0))
print(probe.getsockname()[1])')
# Job control for this one, so that the server gets Ctrl-C's SIGINT as it would in a terminal.
set -m
serve "$free_port" >"$work/free.out" 2>"$work/free.err" &
server=$!
set +m
for _ in $(seq 50); do [[ -s $work/free.out ]] && break; sleep 0.1; done
[[ $(cat "$work/free.out") == "Open http://127.0.0.1:$free_port/ in a browser; Ctrl-C stops the server." ]] ||
  fail "free port: printed $(cat "$work/free.out")"
page=$(python3 -c "import urllib.request; print(urllib.request.urlopen('http://127.0.0.1:$free_port/index.html').read().decode(), end='')")
[[ $page == "the page" ]] || fail "free port: served '$page'"
kill -INT -- -"$server"  # as Ctrl-C does, to the whole group
wait "$server"
code=$?
((code == 0)) || fail "Ctrl-C: exit code $code"
grep -q Traceback "$work/free.err" && fail "Ctrl-C: a traceback: $(cat "$work/free.err")"

finish_checks "serve-web.sh: ports checked"
