# SPDX-License-Identifier: GPL-2.0-or-later
"""Headless Chromium driven through the DevTools protocol, and a static web server for the page.

Chromium is found on PATH (or in $CHROMIUM). As root it needs --no-sandbox, which turns off its
protection; it is passed only then. The connection carries no Origin header: Chromium refuses
one it was not told to allow.
"""
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket


class StaticServer:
    """Serves a folder on 127.0.0.1 with no special headers, as any static host would.
    `types` changes the MIME type of some file name endings (".js": "text/plain")."""

    def __init__(self, folder, types=None):
        handler = functools.partial(_QuietHandler, directory=str(folder))
        if types:
            handler = functools.partial(
                type("_TypedHandler", (_QuietHandler,),
                     {"extensions_map": {**_QuietHandler.extensions_map, **types}}),
                directory=str(folder))
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".js": "text/javascript", ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def find_chromium():
    for name in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise RuntimeError("no Chromium on PATH (install Debian's chromium, or set CHROMIUM)")


class DevToolsError(RuntimeError):
    pass


class Browser:
    """One headless Chromium with one page, closed with close()."""

    def __init__(self, extra_arguments=()):
        self.profile = tempfile.mkdtemp(prefix="vurnu-chromium-")
        arguments = [find_chromium(), "--headless=new", "--disable-gpu", "--disable-quic",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync",
                     "--disable-default-apps", "--mute-audio",
                     f"--user-data-dir={self.profile}", "--remote-debugging-port=0",
                     "--window-size=1024,800", *extra_arguments, "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(arguments, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        port = self._wait_for_port()
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10) as reply:
            targets = json.load(reply)
        page = next(t for t in targets if t["type"] == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60,
                                                  suppress_origin=True)
        self.next_id = 0
        self.events = []

    def _wait_for_port(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"Chromium exited with {self.process.returncode}")
            try:
                with open(port_file) as f:
                    return int(f.readline())
            except (FileNotFoundError, ValueError):
                time.sleep(0.05)
        raise RuntimeError("Chromium did not open its DevTools port")

    def call(self, method, **params):
        self.next_id += 1
        call_id = self.next_id
        self.socket.send(json.dumps({"id": call_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == call_id:
                if "error" in message:
                    raise DevToolsError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.events.append(message)

    def evaluate(self, expression, await_promise=True):
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=await_promise,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise DevToolsError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout_s=30, interval_s=0.02):
        """Polls `expression` until it is truthy; returns its value."""
        deadline = time.monotonic() + timeout_s
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError(f"still false after {timeout_s} s: {expression}")
            time.sleep(interval_s)

    def navigate(self, url):
        self.call("Page.enable")
        self.call("Page.navigate", url=url)

    def press(self, code, key, text=None, modifiers=0):
        """A key going down and up, as the OS would deliver it (code: the place, key: what it
        types). DevTools' key events count as the user's gestures."""
        down = {"type": "keyDown" if text else "rawKeyDown", "code": code, "key": key,
                "modifiers": modifiers}
        if text:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", code=code, key=key, modifiers=modifiers)

    def close(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)


# ---- The game's page (with ?test, its test hooks in window.vurnuTest).

def open_game_page(browser, url):
    """Loads the page and waits until the game is loaded and waits for its starting key."""
    browser.navigate(url)
    browser.wait_for("window.vurnuTest !== undefined && "
                     "document.getElementById('start-note').dataset.text?.startsWith('start')")


def start_game(browser):
    """The first key starts the game (and lets the browser start its sound); it is not typed."""
    browser.press("Space", " ", " ")


def press_where_a_script_would(browser, presses, key_waits=-1):
    """Presses each key (press()'s arguments as a dict) once the game waits for a key with the
    buffer empty and nothing sounding, as a key script types a line; returns the count of the
    game's key waits at the last one, to go on from."""
    for press in presses:
        key_waits = browser.wait_for(f"vurnuTest.readyForKeys({key_waits})")
        browser.press(**press)
    return key_waits
