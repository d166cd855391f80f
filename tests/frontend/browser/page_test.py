#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The page in headless Chromium, from a static server without special headers, played with
DevTools key events: at every wait for input its pixels are those of the headless front-end's
snapshots of the same keys, its live region reads the transcript, and its speaker log sounds
the same notes for the same ticks. And the page as an app: installable, playable offline once
visited, readable on a phone, reporting what it cannot load.

Usage: page_test.py --page DIR --vurnu PATH --data-dir DIR [--junit FILE] [unittest options]
"""
import argparse
import hashlib
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from devtools import (Browser, StaticServer, open_game_page, press_where_a_script_would,  # noqa: E402
                      start_game)

ARGUMENTS = None

# The winning game, in the key scripts' language: one line a burst, typed where the game waits
# for a key with the buffer empty.
WINNING_GAME = [r"\r", r"\e", "T", "L", "I", "P", "L", "E", r"QX62N48D\r", r"\e", r"\e", r"\r"]


# ---- The headless front-end's run of the same keys.

def png_rgba(path):
    """The pixels of a PNG the snapshot writer made (palette or RGB, 8 bits or fewer) as RGBA."""
    data = pathlib.Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, chunks = 8, {}
    image = b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IDAT":
            image += body
        else:
            chunks[kind] = body
    width, height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    channels = {3: 1, 2: 3}[colour_type]
    bits_per_pixel = depth * channels
    stride = (width * bits_per_pixel + 7) // 8
    raw = zlib.decompress(image)
    step = max(1, bits_per_pixel // 8)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        filter_type = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = row[x - step] if x >= step else 0
            up = previous[x]
            corner = previous[x - step] if x >= step else 0
            if filter_type == 1:
                row[x] = (row[x] + left) & 0xFF
            elif filter_type == 2:
                row[x] = (row[x] + up) & 0xFF
            elif filter_type == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif filter_type == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(row))
        previous = row
    rgba = bytearray()
    if colour_type == 3:
        palette = chunks[b"PLTE"]
        per_byte = 8 // depth
        for row in rows:
            for x in range(width):
                byte = row[x // per_byte]
                index = (byte >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
                rgba += palette[index * 3:index * 3 + 3] + b"\xff"
    else:
        for row in rows:
            for x in range(width):
                rgba += row[x * 3:x * 3 + 3] + b"\xff"
    return width, height, bytes(rgba)


def headless_run(lines, language, data_dir):
    """The headless front-end's run of the key lines: its snapshots (size and SHA-256 of the
    pixels), transcript, speaker log and exit code."""
    work = pathlib.Path(tempfile.mkdtemp(prefix="vurnu-page-reference-"))
    try:
        (work / "keys").write_text("".join(line + "\n" for line in lines), encoding="utf-8")
        (work / "shots").mkdir()
        completed = subprocess.run(
            [ARGUMENTS.vurnu, "--video=none", "--audio=none", f"--language={language}",
             f"--data-dir={data_dir}", f"--keys={work / 'keys'}",
             f"--snapshot-dir={work / 'shots'}", f"--transcript={work / 'transcript'}",
             f"--speaker-log={work / 'speaker'}"],
            # Standard output as the page's: not redirected (/dev/null), so the report goes to
            # the screen and the closing wait comes.
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            timeout=60)
        snapshots = []
        for shot in sorted((work / "shots").iterdir()):
            width, height, rgba = png_rgba(shot)
            snapshots.append({"width": width, "height": height,
                              "sha256": hashlib.sha256(rgba).hexdigest()})
        return {"exit_code": completed.returncode, "snapshots": snapshots,
                "stderr": completed.stderr.decode("utf-8"),
                "transcript": (work / "transcript").read_text(encoding="utf-8"),
                "speaker_log": (work / "speaker").read_text(encoding="utf-8")}
    finally:
        shutil.rmtree(work, ignore_errors=True)


def sounds_of(speaker_log):
    """What the speaker sounded and for how many ticks, without the silences between the
    sounds: the part of a log that does not depend on when the keys were pressed."""
    changes = [line.split() for line in speaker_log.splitlines() if line]
    sounds = []
    for i, (tick, what) in enumerate(changes):
        if what == "off":
            sounds.append("off")
        elif i + 1 < len(changes):
            sounds.append(f"{what} for {int(changes[i + 1][0]) - int(tick)}")
        else:
            sounds.append(f"{what} to the end")
    return sounds


# ---- DevTools key events from the key scripts' language.

SHIFT, CTRL = 8, 2  # DevTools' modifier bits

NAMED_KEYS = {"r": ("Enter", "Enter", "\r"), "e": ("Escape", "Escape", None),
              "b": ("Backspace", "Backspace", None), "t": ("Tab", "Tab", None)}


def key_events(line):
    """The key presses a line types: characters, \\r \\e \\b \\t and {Ctrl-X}."""
    presses, at = [], 0
    while at < len(line):
        c = line[at]
        if c == "\\":
            code, key, text = NAMED_KEYS[line[at + 1]]
            presses.append({"code": code, "key": key, "text": text, "modifiers": 0})
            at += 2
        elif c == "{":
            end = line.index("}", at)
            name = line[at + 1:end]
            assert name.startswith("Ctrl-") and len(name) == 6, name
            letter = name[-1].lower()
            presses.append({"code": f"Key{letter.upper()}", "key": letter, "text": None,
                            "modifiers": CTRL})
            at = end + 1
        else:
            if c.isalpha():
                code, modifiers = f"Key{c.upper()}", SHIFT if c.isupper() else 0
            elif c.isdigit():
                code, modifiers = f"Digit{c}", 0
            else:
                code, modifiers = {" ": "Space", ",": "Comma", "\"": "Quote"}[c], 0
            presses.append({"code": code, "key": c, "text": c, "modifiers": modifiers})
            at += 1
    return presses


class StripButton(str):
    """A line typed by the on-screen key strip's button for the key at `code`, not the keyboard
    (its text is the line the headless run types)."""

    def __new__(cls, text, code):
        line = super().__new__(cls, text)
        line.code = code
        return line


class PageTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = StaticServer(ARGUMENTS.page)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def setUp(self):
        self.browser = Browser()
        self.addCleanup(self.browser.close)

    def open_page(self, query="test"):
        open_game_page(self.browser, self.server.url + "?" + query)

    def play(self, lines, before_line=None):
        """Starts the game with a key and types each line where a key script would; returns
        what the page saw once the game has ended. `before_line(i)` runs before line i."""
        b = self.browser
        start_game(b)
        key_waits = -1
        for i, line in enumerate(lines):
            key_waits = b.wait_for(f"vurnuTest.readyForKeys({key_waits})")
            if before_line:
                before_line(i)
            if isinstance(line, StripButton):
                b.evaluate(f"document.querySelector('#key-strip [data-code={line.code}]').click()")
                continue
            for press in key_events(line):
                b.press(**press)
        try:
            b.wait_for("vurnuTest.ended !== null", timeout_s=60)
        except TimeoutError:
            self.fail("the game did not end: " + str(b.evaluate(
                "({running: vurnuTest.game.running, waitingFor: vurnuTest.game.waitingFor, "
                "keyWaits: vurnuTest.game.keyWaits, waits: vurnuTest.waits.length, "
                "screen: document.getElementById('screen-text').textContent})")))
        return b.evaluate("({waits: vurnuTest.summary(), ended: vurnuTest.ended, "
                          "audioStates: vurnuTest.audioStates, "
                          "endShown: !document.getElementById('end-note').hidden})")

    def assert_same_run(self, page, reference):
        self.assertEqual(page["ended"]["exitCode"], reference["exit_code"])
        self.assertEqual(len(page["waits"]), len(reference["snapshots"]))
        for i, (wait, snapshot) in enumerate(zip(page["waits"], reference["snapshots"])):
            self.assertEqual({k: wait[k] for k in ("width", "height", "sha256")}, snapshot,
                             f"wait {i + 1}: the canvas differs from the headless snapshot")
        self.assertEqual(page["ended"]["transcript"], reference["transcript"])
        self.assertTrue(page["endShown"], "the page says the game has ended")

    def test_winning_game(self):
        self.open_page()
        suspended_at_title = []

        def at_title(i):
            if i == 1:  # Esc at the title screen: the intro's sound is over
                suspended_at_title.append(self.browser.wait_for(
                    "vurnuTest.audio.state() === 'suspended'", timeout_s=5))

        page = self.play(WINNING_GAME, before_line=at_title)
        reference = headless_run(WINNING_GAME, "fi", ARGUMENTS.data_dir)
        self.assert_same_run(page, reference)
        self.assertIn("PÄÄSIT PELIN LÄPI!!!", page["ended"]["transcript"])
        self.assertEqual(sounds_of(page["ended"]["speakerLog"]), sounds_of(reference["speaker_log"]))
        # The audio context ran while the intro played, and was suspended at the title.
        self.assertEqual(page["audioStates"][:2], ["suspended", "running"])
        self.assertEqual(page["waits"][0]["audio"], "running")
        self.assertEqual(suspended_at_title, [True])
        # Caps Lock was off, but the Shift letters typed the exits: no hint any more.
        self.assertTrue(self.browser.evaluate("document.getElementById('caps-lock-hint').hidden"))

    def test_q_from_a_room_in_english_remembered_across_a_reload(self):
        self.open_page()
        self.browser.evaluate("document.querySelector('[data-language=en]').click()")
        self.open_page()
        self.assertEqual(self.browser.evaluate(
            "[document.documentElement.lang, document.getElementById('start-note').textContent]"),
            ["en", "Press a key or click to start"])
        # Q from the key strip, as on a touch screen.
        lines = [r"\r", r"\e", "T", "L", StripButton("Q", "KeyQ"), r"\r", r"\e", r"\e", r"\r"]
        page = self.play(lines)
        self.assert_same_run(page, headless_run(lines, "en", ARGUMENTS.data_dir))
        # Another game, offered at the end, starts from the opening again.
        self.browser.evaluate("document.getElementById('play-again').click()")
        self.browser.wait_for("vurnuTest.readyForKeys(-1) && vurnuTest.waits.length > "
                              f"{len(page['waits'])}")
        first_wait = self.browser.evaluate(f"vurnuTest.summary()[{len(page['waits'])}]")
        self.assertEqual(first_wait["sha256"], page["waits"][0]["sha256"])

    def test_ctrl_c_at_the_code_lock(self):
        self.open_page()
        lines = [r"\r", r"\e", "T", "L", "I", "P", "L", "E", "QX6{Ctrl-C}", r"\r"]
        page = self.play(lines)
        reference = headless_run(lines, "fi", ARGUMENTS.data_dir)
        self.assert_same_run(page, reference)
        self.assertIn("*Break*", page["ended"]["transcript"])

    def test_keys_are_the_games_only_while_it_has_the_focus(self):
        self.open_page()
        start_game(self.browser)
        self.browser.wait_for("vurnuTest.readyForKeys(-1)")
        # A key the browser would take (reload, find, address bar) is the game's on the canvas
        # and the browser's anywhere else.
        kept = self.browser.evaluate("""['F5', 'KeyF', 'KeyL'].map((code) => {
            const key = (target) => target.dispatchEvent(new KeyboardEvent('keydown', {
                code, key: code === 'F5' ? 'F5' : code.at(-1).toLowerCase(), ctrlKey: code !== 'F5',
                bubbles: true, cancelable: true}));
            return [key(document.getElementById('screen')), key(document.getElementById('fullscreen'))];
        })""")
        self.assertEqual(kept, [[False, True]] * 3)
        # Caps Lock off (DevTools cannot switch it on): a small letter brings the hint, a Shift
        # letter that typed a capital takes it away. The title drops both.
        hint_hidden = "document.getElementById('caps-lock-hint').hidden"
        self.browser.press("KeyX", "x", "x")
        self.assertFalse(self.browser.evaluate(hint_hidden))
        self.browser.press("KeyX", "X", "X", SHIFT)
        self.assertTrue(self.browser.evaluate(hint_hidden))
        # Ctrl+Down, which the game never reads, takes the keyboard out of the game.
        self.browser.press("ArrowDown", "ArrowDown", modifiers=CTRL)
        self.assertEqual(self.browser.evaluate("document.activeElement.closest('#toolbar') !== null"),
                         True)

    def test_missing_image_file(self):
        """Served without vurnu.kuv, the page runs the game, which gives its own report; the end
        note repeats it as the other front-ends do on standard error."""
        page_copy = pathlib.Path(tempfile.mkdtemp(prefix="vurnu-page-copy-"))
        self.addCleanup(shutil.rmtree, page_copy, True)
        shutil.copytree(ARGUMENTS.page, page_copy, dirs_exist_ok=True)
        (page_copy / "vurnu.kuv").unlink()
        server = StaticServer(page_copy)
        self.addCleanup(server.close)
        open_game_page(self.browser, server.url + "?test")
        only_palette = pathlib.Path(tempfile.mkdtemp(prefix="vurnu-page-data-"))
        self.addCleanup(shutil.rmtree, only_palette, True)
        shutil.copy(pathlib.Path(ARGUMENTS.data_dir) / "vurnu.pal", only_palette)
        lines = [r"\r"]
        page = self.play(lines)
        reference = headless_run(lines, "fi", only_palette)
        self.assert_same_run(page, reference)
        report = self.browser.evaluate("document.getElementById('end-report').textContent")
        self.assertIn("File not found", report)
        self.assertEqual(report, next(line for line in reference["stderr"].splitlines()
                                      if line.startswith("vurnu: stopped: ")))

    def test_scripts_with_a_wrong_type_are_reported(self):
        server = StaticServer(ARGUMENTS.page, types={".js": "application/octet-stream"})
        self.addCleanup(server.close)
        self.browser.navigate(server.url)
        self.assertIn("skriptejä ei voitu ladata", self.browser.wait_for(
            "document.getElementById('start-note')?.textContent.includes('skript') && "
            "document.getElementById('start-note').textContent", timeout_s=15))

    def test_a_stored_language_that_is_no_language_gives_the_default(self):
        self.browser.navigate(self.server.url)
        self.browser.wait_for("document.getElementById('start-note')?.dataset.text === 'start'")
        for name in ("toString", "__proto__", "constructor", "hasOwnProperty"):
            with self.subTest(name=name):
                # The page before the reload is marked, so that only the new one answers.
                self.browser.evaluate(f"localStorage.setItem('vurnu.language', '{name}'); "
                                      "window.vurnuBeforeReload = true")
                self.browser.navigate(self.server.url)
                note = self.browser.wait_for(
                    "!window.vurnuBeforeReload && "
                    "document.getElementById('start-note')?.dataset.text?.startsWith('start') && "
                    "[document.documentElement.lang, "
                    "document.getElementById('start-note').textContent]")
                self.assertEqual(note, ["fi", "Paina jotakin näppäintä tai napsauta aloittaaksesi"])
        # Without ?test the test hooks are not even loaded.
        self.assertEqual(self.browser.evaluate(
            "[window.vurnuTest === undefined, performance.getEntriesByType('resource')"
            ".some((entry) => entry.name.includes('page-test.js'))]"), [True, False])

    def test_muting_and_the_volume_are_remembered(self):
        self.open_page()
        self.browser.evaluate("""(() => {
            document.getElementById('mute').click();
            const volume = document.getElementById('volume');
            volume.value = '40';
            volume.dispatchEvent(new Event('input'));
        })()""")
        self.open_page()
        self.assertEqual(self.browser.evaluate(
            "[document.getElementById('mute').getAttribute('aria-pressed'), "
            "document.getElementById('volume').value]"), ["true", "40"])
        start_game(self.browser)
        self.browser.wait_for("vurnuTest.readyForKeys(-1)")
        gain = "vurnuTest.audio.gain.gain.value"
        self.assertEqual(self.browser.evaluate(gain), 0)
        self.browser.evaluate("document.getElementById('mute').click()")
        self.assertAlmostEqual(self.browser.evaluate(gain), 0.4 * 0.4, places=5)

    def test_installable_and_plays_offline_once_visited(self):
        server = StaticServer(ARGUMENTS.page)
        try:
            open_game_page(self.browser, server.url + "?test")
            self.assertEqual(self.browser.call("Page.getInstallabilityErrors")["installabilityErrors"], [])
            self.browser.wait_for("navigator.serviceWorker.controller !== null", timeout_s=30)
        finally:
            server.close()
        # The server is gone: the page, the game and its title picture come from the cache.
        open_game_page(self.browser, server.url + "?test")
        start_game(self.browser)
        self.browser.wait_for("vurnuTest.readyForKeys(-1)")
        title = self.browser.evaluate("vurnuTest.summary()[0]")
        reference = headless_run([r"\r"], "fi", ARGUMENTS.data_dir)["snapshots"][0]
        self.assertEqual({k: title[k] for k in ("width", "height", "sha256")}, reference)

    def test_a_phone_held_upright_shows_the_rooms_text_readable(self):
        b = self.browser
        b.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3,
               mobile=True)
        b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.open_page()
        self.assertEqual(b.evaluate("document.getElementById('start-note').textContent"),
                         "Napauta aloittaaksesi")
        start_game(b)
        key_waits = press_where_a_script_would(b, [{"code": "Enter", "key": "Enter", "text": "\r"},
                                                   {"code": "Escape", "key": "Escape"}])
        b.wait_for(f"vurnuTest.readyForKeys({key_waits})")
        view = b.evaluate("""(() => {
            const view = document.getElementById('text-view');
            const box = view.getBoundingClientRect();
            const spans = [...view.querySelectorAll('span')];
            return {
              hidden: view.hidden,
              text: view.textContent,
              screen: document.getElementById('screen-text').textContent,
              smallestPx: Math.min(...spans.map((s) => parseFloat(getComputedStyle(s).fontSize))),
              colours: [...new Set(spans.map((s) => getComputedStyle(s).color))],
              fits: box.right <= innerWidth && view.scrollWidth <= view.clientWidth,
              smallestKeyPx: Math.min(...[...document.querySelectorAll('#key-strip button')]
                  .map((k) => Math.min(k.getBoundingClientRect().width,
                                       k.getBoundingClientRect().height))),
            };
        })()""")
        self.assertFalse(view["hidden"], "the text view shows the room")
        rows = [row.strip() for row in view["screen"].splitlines() if row.strip()]
        self.assertTrue(rows, "the room has text")
        for row in rows:
            self.assertIn(row, view["text"])
        self.assertGreaterEqual(view["smallestPx"], 12)
        self.assertGreater(len(view["colours"]), 1, "the text in the game's colours")
        self.assertTrue(view["fits"], "wrapped to the width")
        self.assertGreaterEqual(view["smallestKeyPx"], 44)


class JUnitResult(unittest.TextTestResult):
    """Also keeps each test's outcome, for a JUnit report the test command counts."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.outcomes = []
        self.started = 0.0

    def startTest(self, test):
        self.started = time.monotonic()
        super().startTest(test)

    def _record(self, test, outcome, detail=""):
        self.outcomes.append((test.id(), outcome, detail, time.monotonic() - self.started))

    def addSuccess(self, test):
        super().addSuccess(test)
        self._record(test, "passed")

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self._record(test, "failure", self._exc_info_to_string(err, test))

    def addError(self, test, err):
        super().addError(test, err)
        self._record(test, "error", self._exc_info_to_string(err, test))

    def addSkip(self, test, reason):
        super().addSkip(test, reason)
        self._record(test, "skipped", reason)


def write_junit(path, outcomes):
    suite = ElementTree.Element("testsuite", name="page", tests=str(len(outcomes)),
                                failures=str(sum(o[1] == "failure" for o in outcomes)),
                                errors=str(sum(o[1] == "error" for o in outcomes)))
    for name, outcome, detail, seconds in outcomes:
        case = ElementTree.SubElement(suite, "testcase", name=name, time=f"{seconds:.3f}")
        if outcome != "passed":
            ElementTree.SubElement(case, outcome, message=detail.splitlines()[-1] if detail else "")
    ElementTree.ElementTree(suite).write(path, encoding="utf-8", xml_declaration=True)


def main():
    global ARGUMENTS
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, help="the page's folder (build/wasm/page)")
    parser.add_argument("--vurnu", required=True, help="the native game, for the reference runs")
    parser.add_argument("--data-dir", required=True, help="the title picture's files")
    parser.add_argument("--junit", help="write a JUnit report here")
    ARGUMENTS, rest = parser.parse_known_args()
    program = unittest.main(argv=[sys.argv[0], *rest], exit=False,
                            testRunner=unittest.TextTestRunner(resultclass=JUnitResult,
                                                               verbosity=2))
    if ARGUMENTS.junit:
        write_junit(ARGUMENTS.junit, program.result.outcomes)
    sys.exit(0 if program.result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
