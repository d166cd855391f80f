# SPDX-License-Identifier: GPL-2.0-or-later
"""Serves a folder on 127.0.0.1 for scripts/serve-web.sh.

Says where to open the page only once the port is bound, and a port that cannot be bound
(another server on it, a port kept for root) in one line instead of a traceback.
Usage: python3 serve_page.py FOLDER PORT
"""
import functools
import http.server
import sys


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        print(f"serve-web.sh: cannot serve on 127.0.0.1:{port}: {error.strerror}; "
              "another port: scripts/serve-web.sh PORT", file=sys.stderr)
        return 1
    print(f"Open http://127.0.0.1:{port}/ in a browser; Ctrl-C stops the server.", flush=True)
    with server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
