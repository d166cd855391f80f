#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The page's figures in headless Chromium on this machine, from a local static server:

- page load to the game loaded and waiting for its start, and the start key to the first
  frame drawn;
- key press to the change drawn into the canvas, and to the animation frame after it
  (typing at the code lock: a letter, then Backspace, over and over);
- CPU of all the browser's processes while the game waits for a key, the audio context
  suspended;
- what the page's folder weighs as served, and gzip-compressed.

Usage: bench/browser/page_figures.py PAGE_DIR [--presses N] [--idle-seconds S]
(PAGE_DIR: build/wasm/page or build/web/page). Needs Debian's chromium and python3-websocket.
"""
import argparse
import gzip
import os
import pathlib
import statistics
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests/frontend/browser"))
from devtools import (Browser, StaticServer, open_game_page, press_where_a_script_would,  # noqa: E402
                      start_game)

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
TO_THE_LOCK = [{"code": "Enter", "key": "Enter", "text": "\r"},
               {"code": "Escape", "key": "Escape"}] + [
    {"code": f"Key{c}", "key": c, "text": c, "modifiers": 8} for c in "TLIPLE"]


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def process_tree_cpu_s(root_pid):
    """User and system CPU seconds of a process and all its descendants."""
    children = {}
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            fields = (entry / "stat").read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append((int(entry.name), fields))
    own = pathlib.Path(f"/proc/{root_pid}/stat").read_text().rsplit(")", 1)[1].split()
    total, stack = int(own[11]) + int(own[12]), [root_pid]
    while stack:
        for pid, fields in children.get(stack.pop(), []):
            total += int(fields[11]) + int(fields[12])
            stack.append(pid)
    return total / CLOCK_TICKS


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page_dir")
    parser.add_argument("--presses", type=int, default=200)
    parser.add_argument("--idle-seconds", type=float, default=30)
    arguments = parser.parse_args()

    server = StaticServer(arguments.page_dir)
    browser = Browser()
    try:
        b = browser
        open_game_page(b, server.url + "?test")
        load_ms = b.evaluate("vurnuTest.loadedAt")  # from the navigation's start
        # Taken before the key is sent: the first frame may come before DevTools returns.
        start_pressed = b.evaluate("performance.now()")
        start_game(b)
        b.wait_for("vurnuTest.presentTimes.length > 0")
        first_frame_ms = b.evaluate("vurnuTest.presentTimes[0]") - start_pressed

        key_waits = press_where_a_script_would(b, TO_THE_LOCK)
        b.wait_for(f"vurnuTest.readyForKeys({key_waits})")

        to_canvas, to_frame = [], []
        for i in range(arguments.presses):
            presses_before = b.evaluate("[vurnuTest.keyDownTimes.length, "
                                        "vurnuTest.presentTimes.length]")
            if i % 2 == 0:
                b.press("KeyA", "A", "A", 8)
            else:
                b.press("Backspace", "Backspace")
            b.wait_for(f"vurnuTest.frameTimes.length > {presses_before[1]}")
            down, drawn, shown = b.evaluate(
                f"[vurnuTest.keyDownTimes[{presses_before[0]}], "
                f"vurnuTest.presentTimes[{presses_before[1]}], "
                f"vurnuTest.frameTimes[{presses_before[1]}]]")
            to_canvas.append(drawn - down)
            to_frame.append(shown - down)

        # Waiting at the lock, the audio context suspended once the last sound is a second old.
        b.wait_for("vurnuTest.audio.state() === 'suspended'", timeout_s=10)
        time.sleep(2)
        cpu_before = process_tree_cpu_s(browser.process.pid)
        time.sleep(arguments.idle_seconds)
        idle_cpu = (process_tree_cpu_s(browser.process.pid) - cpu_before) / arguments.idle_seconds
        audio_state = b.evaluate("vurnuTest.audio.state()")
    finally:
        browser.close()
        server.close()

    files = [f for f in pathlib.Path(arguments.page_dir).iterdir() if f.is_file()]
    raw = sum(f.stat().st_size for f in files)
    compressed = sum(len(gzip.compress(f.read_bytes(), compresslevel=6)) for f in files)

    print(f"page load to the game loaded and waiting for its start: {load_ms:.0f} ms")
    print(f"start key to the first frame drawn: {first_frame_ms:.1f} ms")
    for name, values in (("key press to the change drawn into the canvas", to_canvas),
                         ("key press to the animation frame after it", to_frame)):
        print(f"{name} ({len(values)} presses): p50 {statistics.median(values):.1f} ms, "
              f"p90 {percentile(values, 0.9):.1f} ms, max {max(values):.1f} ms")
    print(f"CPU of all browser processes while the game waits for a key (audio {audio_state}): "
          f"{idle_cpu * 100:.2f}% of one core over {arguments.idle_seconds:.0f} s")
    print(f"transfer: {raw / 1024:.0f} KiB as served, {compressed / 1024:.0f} KiB gzip "
          f"({len(files)} files)")


if __name__ == "__main__":
    main()
