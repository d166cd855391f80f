#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""How far the title picture's colours move in a 256-colour terminal.

Runs the game twice in tmux and captures the title picture cell by cell: once with 24-bit
colour (COLORTERM=truecolor), once as a terminal that announces only 256 colours
(TERM=xterm-256color, no COLORTERM, outside tmux's own colour handling). Every cell colour
(the upper and the lower half block) of the 256-colour run is compared with the same cell of
the 24-bit run by the CIE76 colour difference in L*a*b*; prints the median and a few more
figures. About 2.3 is a just noticeable difference.

Usage: bench/terminal/title_colour_difference.py [VURNU] [DATA_DIR]
  VURNU defaults to build/release/src/app/vurnu, DATA_DIR to assets.
"""
import math
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
COLUMNS, ROWS = 100, 40
UPPER_HALF_BLOCK = "\u2580"


def xterm256(index):
    if index >= 232:
        level = 8 + 10 * (index - 232)
        return (level, level, level)
    levels = (0, 95, 135, 175, 215, 255)
    cube = index - 16
    return (levels[cube // 36], levels[cube // 6 % 6], levels[cube % 6])


def lab(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (linear(c) for c in rgb)
    x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b
    z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883
    delta = 6 / 29

    def f(t):
        return t ** (1 / 3) if t > delta**3 else t / (3 * delta * delta) + 4 / 29

    fx, fy, fz = f(x), f(y), f(z)
    return (116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz))


def cells(captured):
    """(character, foreground, background) per cell, row by row, from capture-pane -e."""
    grid = []
    for line in captured.split("\n")[:ROWS]:
        foreground = background = None
        row = []
        for token in re.findall(r"\x1b\[([0-9;]*)m|(.)", line):
            sgr, character = token
            if character:
                row.append((character, foreground, background))
                continue
            params = [int(p) if p else 0 for p in sgr.split(";")] if sgr else [0]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0:
                    foreground = background = None
                elif p in (38, 48) and params[i + 1] == 5:
                    colour = xterm256(params[i + 2])
                    i += 2
                    foreground, background = (
                        (colour, background) if p == 38 else (foreground, colour))
                elif p in (38, 48) and params[i + 1] == 2:
                    colour = tuple(params[i + 2:i + 5])
                    i += 4
                    foreground, background = (
                        (colour, background) if p == 38 else (foreground, colour))
                elif p == 39:
                    foreground = None
                elif p == 49:
                    background = None
                i += 1
        grid.append(row)
    return grid


def capture_title(vurnu, data_dir, environment, work):
    socket = os.path.join(work, "tmux.socket")
    tmux = ["tmux", "-S", socket, "-f", "/dev/null"]
    command = ["env", "-i", "PATH=/usr/bin:/bin", "LANG=C.UTF-8"] + environment + [
        vurnu, "--video=terminal", "--audio=none", "--data-dir=" + data_dir]
    subprocess.run(tmux + ["new-session", "-d", "-x", str(COLUMNS), "-y", str(ROWS),
                           " ".join(command)], check=True)
    try:
        deadline = time.time() + 20
        while time.time() < deadline:
            captured = subprocess.run(tmux + ["capture-pane", "-p", "-e"], check=True,
                                      capture_output=True, text=True).stdout
            # The picture is complete once it stays the same for a moment.
            if UPPER_HALF_BLOCK in captured:
                time.sleep(0.5)
                again = subprocess.run(tmux + ["capture-pane", "-p", "-e"], check=True,
                                       capture_output=True, text=True).stdout
                if again == captured:
                    return cells(captured)
            time.sleep(0.1)
        sys.exit("the title picture never appeared")
    finally:
        subprocess.run(tmux + ["kill-server"], check=False, capture_output=True)


def main():
    vurnu = os.path.abspath(sys.argv[1] if len(sys.argv) > 1
                            else os.path.join(REPO, "build/release/src/app/vurnu"))
    data_dir = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(REPO, "assets"))
    if shutil.which("tmux") is None:
        sys.exit("tmux is not installed")
    work = tempfile.mkdtemp()
    try:
        true_colour = capture_title(vurnu, data_dir, ["TERM=xterm-256color", "COLORTERM=truecolor"],
                                    work)
        palette = capture_title(vurnu, data_dir, ["TERM=xterm-256color"], work)
    finally:
        shutil.rmtree(work)
    differences = []
    for true_row, palette_row in zip(true_colour, palette):
        for (_, true_fg, true_bg), (_, palette_fg, palette_bg) in zip(true_row, palette_row):
            for exact, shown in ((true_fg, palette_fg), (true_bg, palette_bg)):
                if exact is not None and shown is not None:
                    differences.append(math.dist(lab(exact), lab(shown)))
    if not differences:
        sys.exit("no coloured cells captured")
    differences.sort()
    print(f"cell colours compared: {len(differences)}")
    print(f"median CIE76 delta E: {statistics.median(differences):.2f}")
    print(f"mean: {statistics.fmean(differences):.2f}, "
          f"90th percentile: {differences[int(0.9 * (len(differences) - 1))]:.2f}, "
          f"largest: {differences[-1]:.2f}")


if __name__ == "__main__":
    main()
