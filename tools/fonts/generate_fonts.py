#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Generate vurnu's code page 437 VGA fonts (8x16 and 8x8) from Debian console fonts.

Sources (installed by the Debian packages, see assets/fonts/README.md):
  8x16: console-data's default8x16.psf.gz: 256 glyphs in code page 437 order, with a
        Unicode table that this script checks against code page 437 glyph by glyph.
  8x8:  console-data's cp865-8x8.psf.gz: code page 865, which differs from code page 437
        only at 9Bh, 9Dh and AFh (o-slash, O-slash, currency sign instead of cent, yen and
        right guillemet). Those three glyphs are taken from console-setup-linux's
        Uni2-VGA8.psf.gz, found through its Unicode table (U+00A2, U+00A5, U+00BB).

Writes src/machine/font_8x16.cpp and src/machine/font_8x8.cpp. Standard library only.

  python3 tools/fonts/generate_fonts.py            regenerate the two files
  python3 tools/fonts/generate_fonts.py --show     also print some glyphs as ASCII art
"""

import argparse
import gzip
import os
import struct
import subprocess
import sys

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_FONT_DIR = "/usr/share/consolefonts"
COMMAND = "python3 tools/fonts/generate_fonts.py"

SOURCE_8X16 = ("default8x16.psf.gz", "console-data")
SOURCE_8X8 = ("cp865-8x8.psf.gz", "console-data")
SOURCE_8X8_FIX = ("Uni2-VGA8.psf.gz", "console-setup-linux")

# Code page 865 positions that differ from code page 437, and the code page 437 character there.
CP437_FIXES = {0x9B: 0x00A2, 0x9D: 0x00A5, 0xAF: 0x00BB}  # cent, yen, right guillemet

# Code page 437's graphic characters for 00h-1Fh and 7Fh (Python's cp437 codec gives controls).
_CP437_LOW = (
    "\u0000\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c"
    "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc"
)


def cp437_char(code):
    """The Unicode character code page 437 shows for `code` (00h is a blank glyph)."""
    if code < 0x20:
        return _CP437_LOW[code]
    if code == 0x7F:
        return "\u2302"
    return bytes([code]).decode("cp437")


class Psf:
    """A PSF1 or PSF2 console font: glyph bitmaps and the Unicode table, if any."""

    def __init__(self, path):
        self.path = path
        try:
            with (gzip.open if path.endswith(".gz") else open)(path, "rb") as source:
                data = source.read()
        except OSError as error:
            fail(f"cannot read {path}: {error} (are console-data and console-setup-linux installed?)")
        self.unicode = None  # list per glyph of the code points it stands for
        if data[:2] == b"\x36\x04":
            self.version = 1
            mode, self.height = data[2], data[3]
            self.width = 8
            count = 512 if mode & 0x01 else 256
            self.bytes_per_glyph = self.height
            offset = 4
            has_table = bool(mode & 0x06)
        elif struct.unpack_from("<I", data)[0] == 0x864AB572:
            (_, self.version, offset, flags, count, self.bytes_per_glyph, self.height,
             self.width) = struct.unpack_from("<8I", data)
            has_table = bool(flags & 0x01)
        else:
            raise ValueError(f"{path}: not a PSF font")
        end = offset + count * self.bytes_per_glyph
        if len(data) < end:
            raise ValueError(f"{path}: truncated glyph data")
        self.glyphs = [
            data[offset + i * self.bytes_per_glyph:offset + (i + 1) * self.bytes_per_glyph]
            for i in range(count)
        ]
        if has_table:
            self.unicode = self._read_table(data[end:], count)

    def _read_table(self, table, count):
        entries = []
        pos = 0
        for _ in range(count):
            singles = []
            in_sequence = False
            if self.version == 1:
                while True:
                    (value,) = struct.unpack_from("<H", table, pos)
                    pos += 2
                    if value == 0xFFFF:
                        break
                    if value == 0xFFFE:
                        in_sequence = True  # combining sequences follow; not single mappings
                    elif not in_sequence:
                        singles.append(value)
            else:
                stop = table.index(b"\xff", pos)
                entry = table[pos:stop]
                pos = stop + 1
                singles = [ord(c) for c in entry.split(b"\xfe")[0].decode("utf-8")]
            entries.append(singles)
        return entries

    def glyphs_for(self, code_point):
        return [i for i, points in enumerate(self.unicode) if code_point in points]


def fail(message):
    sys.exit(f"generate_fonts.py: {message}")


def package_version(package):
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], check=True,
                              capture_output=True, text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        fail(f"cannot find the version of the Debian package {package} (is it installed?)")


def check_shape(font, count, height):
    if len(font.glyphs) < count or font.width != 8 or font.height != height:
        fail(f"{font.path}: expected at least {count} glyphs of 8x{height}, found "
             f"{len(font.glyphs)} of {font.width}x{font.height}")


def build_8x16(font_dir):
    font = Psf(os.path.join(font_dir, SOURCE_8X16[0]))
    check_shape(font, 256, 16)
    if len(font.glyphs) != 256 or font.unicode is None:
        fail(f"{font.path}: expected exactly 256 glyphs with a Unicode table")
    # The table must say, for every glyph, the character code page 437 has there.
    for code in range(1, 256):
        if ord(cp437_char(code)) not in font.unicode[code]:
            fail(f"{font.path}: glyph {code:02X}h is not code page 437's "
                 f"U+{ord(cp437_char(code)):04X}")
    if any(font.glyphs[0]):
        fail(f"{font.path}: glyph 00h is not blank")
    return [bytes(g) for g in font.glyphs]


def build_8x8(font_dir):
    base = Psf(os.path.join(font_dir, SOURCE_8X8[0]))
    check_shape(base, 256, 8)
    if len(base.glyphs) != 256:
        fail(f"{base.path}: expected exactly 256 glyphs")
    fix = Psf(os.path.join(font_dir, SOURCE_8X8_FIX[0]))
    check_shape(fix, 256, 8)
    if fix.unicode is None:
        fail(f"{fix.path}: no Unicode table")
    glyphs = [bytes(g) for g in base.glyphs]
    # Consistency check of the two sources: printable ASCII is the same in both.
    for code in range(0x20, 0x7F):
        found = fix.glyphs_for(code)
        if len(found) != 1 or fix.glyphs[found[0]] != glyphs[code]:
            fail(f"{base.path} and {fix.path} disagree on '{chr(code)}'")
    for code, point in CP437_FIXES.items():
        found = fix.glyphs_for(point)
        if len(found) != 1:
            fail(f"{fix.path}: expected one glyph for U+{point:04X}, found {len(found)}")
        glyphs[code] = bytes(fix.glyphs[found[0]])
    return glyphs


def comment_char(code):
    if code in (0x00, 0x20, 0xFF):  # blank glyphs
        return ""
    if code == 0x5C:  # a backslash ending a // comment would splice the next line into it
        return " backslash"
    return " " + cp437_char(code)


def write_cpp(path, height, glyphs, sources):
    function = f"Font8x{height}"
    lines = [
        # The glyphs are the console fonts' data, which their packages give under GPL version 2.
        "// SPDX-License-Identifier: GPL-2.0-only",
        f"// GENERATED FILE, DO NOT EDIT: the 8x{height} code page 437 VGA font, written by",
        "// tools/fonts/generate_fonts.py from the Debian console fonts",
    ]
    for file_name, package, version, note in sources:
        lines.append(f"//   {DEFAULT_FONT_DIR}/{file_name} ({package} {version}){note}")
    lines += [
        "// Licences and provenance: assets/fonts/README.md. Regenerate (from the repository root):",
        f"//   {COMMAND}",
        "// One glyph per line, one byte per pixel row, the leftmost pixel in the high bit.",
        "",
        '#include "machine/font.h"',
        "",
        "namespace vurnu::machine {",
        "",
        f"const std::array<std::uint8_t, kGlyphCount * {height}>& {function}() {{",
        "  // clang-format off",
        f"  static constexpr std::array<std::uint8_t, kGlyphCount * {height}> kGlyphs{{{{",
    ]
    for code, glyph in enumerate(glyphs):
        assert len(glyph) == height
        row_bytes = ", ".join(f"0x{b:02X}" for b in glyph)
        lines.append(f"      {row_bytes},  // {code:02X}h{comment_char(code)}")
    lines += [
        "  }};",
        "  // clang-format on",
        "  return kGlyphs;",
        "}",
        "",
        "}  // namespace vurnu::machine",
        "",
    ]
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines))


def show(name, glyphs, codes):
    print(name)
    rows = [[] for _ in range(len(glyphs[0]))]
    for code in codes:
        for r, byte in enumerate(glyphs[code]):
            rows[r].append("".join("#" if byte & (0x80 >> k) else "." for k in range(8)))
    print("  ".join(f"{code:02X}h {cp437_char(code)}  " for code in codes))
    for row in rows:
        print("  ".join(row))
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font-dir", default=DEFAULT_FONT_DIR,
                        help="where the .psf.gz files are (default: %(default)s)")
    parser.add_argument("--out-dir", default=os.path.join(REPO_ROOT, "src", "machine"),
                        help="where to write font_8x16.cpp and font_8x8.cpp")
    parser.add_argument("--show", action="store_true", help="print some glyphs as ASCII art")
    args = parser.parse_args()

    data_version = package_version("console-data")
    setup_version = package_version("console-setup-linux")
    font16 = build_8x16(args.font_dir)
    font8 = build_8x8(args.font_dir)

    fixed = ", ".join(f"{code:02X}h" for code in CP437_FIXES)
    write_cpp(os.path.join(args.out_dir, "font_8x16.cpp"), 16, font16,
              [(SOURCE_8X16[0], SOURCE_8X16[1], data_version, "")])
    write_cpp(os.path.join(args.out_dir, "font_8x8.cpp"), 8, font8,
              [(SOURCE_8X8[0], SOURCE_8X8[1], data_version, f":\n//     all glyphs but {fixed}"),
               (SOURCE_8X8_FIX[0], SOURCE_8X8_FIX[1], setup_version,
                f":\n//     {fixed}, found by Unicode U+00A2, U+00A5, U+00BB")])

    if args.show:
        codes = [0x41, 0x84, 0x94, 0x8E, 0x9B, 0x9D, 0xAF]
        codes2 = [0xB0, 0xB1, 0xB2, 0xC9, 0xDB, 0xDC, 0xE1]
        for name, glyphs in (("8x16", font16), ("8x8", font8)):
            show(name, glyphs, codes)
            show(name, glyphs, codes2)


if __name__ == "__main__":
    main()
