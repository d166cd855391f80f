#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The page in headless Chromium, from a static server without special headers, played with
DevTools key events: at every wait for input its pixels are those of the headless front-end's
snapshots of the same keys, its live region reads the transcript, and its speaker log sounds
the same notes for the same ticks.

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
        # DevTools cannot switch Caps Lock on: the page says the exits are capitals.
        self.assertFalse(self.browser.evaluate("document.getElementById('caps-lock-hint').hidden"))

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

    def test_missing_image_file(self):
        self.open_page("test&leave-out=vurnu.kuv")
        only_palette = pathlib.Path(tempfile.mkdtemp(prefix="vurnu-page-data-"))
        self.addCleanup(shutil.rmtree, only_palette, True)
        shutil.copy(pathlib.Path(ARGUMENTS.data_dir) / "vurnu.pal", only_palette)
        lines = [r"\r"]
        page = self.play(lines)
        self.assert_same_run(page, headless_run(lines, "fi", only_palette))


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
