#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Takes the README's screenshot of the page: headless Chromium, 1000x800, a few rooms into the
game (Enter at the picture, Esc at the title, then T, L, I), the keys typed where a key script
would type them.

Usage: docs/screenshots/take_page.py PAGE_DIR    (e.g. build/wasm/page)
Needs Debian's chromium and python3-websocket.
"""
import base64
import pathlib
import sys

here = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(here.parents[1] / "tests/frontend/browser"))
from devtools import (Browser, StaticServer, open_game_page, press_where_a_script_would,  # noqa: E402
                      start_game)

WALK = [{"code": "Enter", "key": "Enter", "text": "\r"}, {"code": "Escape", "key": "Escape"}] + [
    {"code": f"Key{c}", "key": c, "text": c, "modifiers": 8} for c in "TLI"]


def main():
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} PAGE_DIR")
    server = StaticServer(sys.argv[1])
    browser = Browser(["--window-size=1000,800"])
    try:
        open_game_page(browser, server.url + "?test")
        start_game(browser)
        key_waits = press_where_a_script_would(browser, WALK)
        browser.wait_for(f"vurnuTest.readyForKeys({key_waits})")
        browser.evaluate("document.activeElement.blur()")
        shot = browser.call("Page.captureScreenshot", format="png")
        (here / "page.png").write_bytes(base64.b64decode(shot["data"]))
        print("wrote docs/screenshots/page.png")
    finally:
        browser.close()
        server.close()


if __name__ == "__main__":
    main()
