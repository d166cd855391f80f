#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The page's generated files, made at build time with nothing but Python's standard library:

  page_assets.py icons ICON_SVG OUT_DIR
      icon-192.png, icon-512.png, icon-maskable-512.png and favicon.png from the game's icon
      (the few SVG shapes it is drawn with: rect, circle and a closed path of straight lines);
  page_assets.py preview TITLE_PNG OUT_PNG
      the title picture (320x200, mode 13's tall pixels) at 640x480, as the player sees it;
  page_assets.py worker TEMPLATE OUT PAGE_DIR FILE...
      the service worker: the template with the page's files and their SHA-256, and a version
      made of all of them, so that each build has a cache of its own.
"""
import hashlib
import json
import math
import pathlib
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zlib

SUBROWS = 4  # vertical samples per pixel row; horizontal coverage is exact


# ---- PNG in and out (8-bit RGB(A) or palette, no interlace).

def _png_chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body +
            struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


def write_png(path, width, height, rgba):
    rows = b"".join(b"\x00" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    data = (b"\x89PNG\r\n\x1a\n" +
            _png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            _png_chunk(b"IDAT", zlib.compress(rows, 9)) + _png_chunk(b"IEND", b""))
    pathlib.Path(path).write_bytes(data)


def write_palette_png(path, rows):
    """Rows of (r, g, b) in at most 256 colours, as an 8-bit palette PNG."""
    colours = sorted({colour for row in rows for colour in row})
    if len(colours) > 256:
        raise SystemExit(f"{path}: more than 256 colours")
    index = {colour: i for i, colour in enumerate(colours)}
    raw = b"".join(b"\x00" + bytes(index[colour] for colour in row) for row in rows)
    data = (b"\x89PNG\r\n\x1a\n" +
            _png_chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 3, 0, 0, 0)) +
            _png_chunk(b"PLTE", b"".join(bytes(colour) for colour in colours)) +
            _png_chunk(b"IDAT", zlib.compress(raw, 9)) + _png_chunk(b"IEND", b""))
    pathlib.Path(path).write_bytes(data)


def read_png_rgb(path):
    """An 8-bit palette or RGB PNG as rows of (r, g, b) tuples."""
    data = pathlib.Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    at, chunks, image = 8, {}, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IDAT":
            image += body
        else:
            chunks[kind] = body
    width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    if depth != 8 or colour_type not in (2, 3) or interlace:
        raise SystemExit(f"{path}: only 8-bit palette or RGB PNG files without interlace")
    channels = 3 if colour_type == 2 else 1
    stride = width * channels
    raw = zlib.decompress(image)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up, corner = previous[x], previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(row)
        previous = row
    if colour_type == 3:
        palette = chunks[b"PLTE"]
        return [[tuple(palette[i * 3:i * 3 + 3]) for i in row] for row in rows]
    return [[tuple(row[x * 3:x * 3 + 3]) for x in range(width)] for row in rows]


# ---- The icon's shapes as polygons, filled with exact horizontal coverage.

def colour_of(text):
    match = re.fullmatch(r"#([0-9a-fA-F]{6})", text or "")
    if not match:
        raise SystemExit(f"icon: colour {text!r} is not #rrggbb")
    value = int(match.group(1), 16)
    return (value >> 16, (value >> 8) & 0xFF, value & 0xFF)


def rounded_rect(x, y, width, height, radius):
    if radius <= 0:
        return [(x, y), (x + width, y), (x + width, y + height), (x, y + height)]
    points = []
    for cx, cy, start in ((x + width - radius, y + radius, -90), (x + width - radius, y + height - radius, 0),
                          (x + radius, y + height - radius, 90), (x + radius, y + radius, 180)):
        for step in range(9):
            angle = math.radians(start + step * 90 / 8)
            points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


def circle(cx, cy, r):
    return [(cx + r * math.cos(2 * math.pi * i / 64), cy + r * math.sin(2 * math.pi * i / 64))
            for i in range(64)]


def path_polygon(d):
    """A closed path of M, L, H and V (absolute) and Z."""
    tokens = re.findall(r"[MLHVZ]|-?[0-9.]+", d)
    points, at, command = [], 0, None
    while at < len(tokens):
        if tokens[at] in "MLHVZ":
            command = tokens[at]
            at += 1
            if command == "Z":
                break
            continue
        if command in "ML":
            points.append((float(tokens[at]), float(tokens[at + 1])))
            at += 2
        elif command == "H":
            points.append((float(tokens[at]), points[-1][1]))
            at += 1
        elif command == "V":
            points.append((points[-1][0], float(tokens[at])))
            at += 1
        else:
            raise SystemExit(f"icon: path {d!r}: only M L H V Z")
    if command != "Z":
        raise SystemExit(f"icon: path {d!r} is not closed")
    return points


def offset_convex(points, distance):
    """A convex polygon moved outwards by `distance` (inwards when negative), mitred corners."""
    area = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(points, points[1:] + points[:1]))
    sign = 1 if area > 0 else -1
    lines = []
    for a, b in zip(points, points[1:] + points[:1]):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        nx, ny = sign * dy / length, -sign * dx / length  # outward normal
        lines.append(((a[0] + nx * distance, a[1] + ny * distance), (dx, dy)))
    result = []
    for (p, r), (q, s) in zip(lines[-1:] + lines[:-1], lines):
        cross = r[0] * s[1] - r[1] * s[0]
        t = ((q[0] - p[0]) * s[1] - (q[1] - p[1]) * s[0]) / cross
        result.append((p[0] + t * r[0], p[1] + t * r[1]))
    return result


def fill(image, size, polygons, colour):
    """Composites the even-odd fill of the polygons (in pixels) over the RGBA image."""
    edges = [(a, b) for polygon in polygons for a, b in zip(polygon, polygon[1:] + polygon[:1])
             if a[1] != b[1]]
    top = max(0, int(min(p[1] for polygon in polygons for p in polygon)))
    bottom = min(size, int(math.ceil(max(p[1] for polygon in polygons for p in polygon))))
    for y in range(top, bottom):
        coverage = [0.0] * (size + 1)
        for sub in range(SUBROWS):
            sample_y = y + (sub + 0.5) / SUBROWS
            crossings = sorted(a[0] + (sample_y - a[1]) * (b[0] - a[0]) / (b[1] - a[1])
                               for a, b in edges if min(a[1], b[1]) <= sample_y < max(a[1], b[1]))
            for x0, x1 in zip(crossings[0::2], crossings[1::2]):
                x0, x1 = max(0.0, x0), min(float(size), x1)
                if x1 <= x0:
                    continue
                first, last = int(x0), int(x1)
                if first == last:
                    coverage[first] += (x1 - x0) / SUBROWS
                    continue
                coverage[first] += (first + 1 - x0) / SUBROWS
                for x in range(first + 1, last):
                    coverage[x] += 1 / SUBROWS
                coverage[last] += (x1 - last) / SUBROWS
        for x in range(size):
            alpha = min(1.0, coverage[x])
            if alpha <= 0:
                continue
            at = (y * size + x) * 4
            old_alpha = image[at + 3] / 255
            new_alpha = alpha + old_alpha * (1 - alpha)
            for c in range(3):
                image[at + c] = round((colour[c] * alpha + image[at + c] * old_alpha * (1 - alpha)) /
                                      new_alpha)
            image[at + 3] = round(new_alpha * 255)


def shapes_of(svg_path):
    """The icon's shapes: (polygons in view-box units, colour), back to front; its view box."""
    root = ElementTree.parse(svg_path).getroot()
    _, _, box_width, box_height = (float(v) for v in root.get("viewBox").split())
    if box_width != box_height:
        raise SystemExit(f"{svg_path}: the icon is not square")
    shapes = []
    for element in root:
        tag = element.tag.split("}")[-1]
        number = lambda name: float(element.get(name, "0"))  # noqa: E731
        if tag == "rect":
            outline = rounded_rect(number("x"), number("y"), number("width"), number("height"),
                                   number("rx"))
        elif tag == "circle":
            outline = circle(number("cx"), number("cy"), number("r"))
        elif tag == "path":
            outline = path_polygon(element.get("d"))
        else:
            raise SystemExit(f"{svg_path}: <{tag}> is not drawn here")
        shapes.append(([outline], colour_of(element.get("fill"))))
        if element.get("stroke"):
            half = number("stroke-width") / 2
            shapes.append(([offset_convex(outline, half), offset_convex(outline, -half)],
                           colour_of(element.get("stroke"))))
    return shapes, box_width


def render(shapes, box_size, size, scale=1.0, background=None):
    """The shapes at `size` pixels, shrunk by `scale` about the centre, over `background`."""
    image = bytearray(size * size * 4)
    if background:
        for i in range(size * size):
            image[i * 4:i * 4 + 4] = bytes(background) + b"\xff"
    factor = size / box_size * scale
    margin = size * (1 - scale) / 2
    for polygons, colour in shapes:
        fill(image, size, [[(margin + x * factor, margin + y * factor) for x, y in polygon]
                           for polygon in polygons], colour)
    return image


def make_icons(svg_path, out_dir):
    out = pathlib.Path(out_dir)
    shapes, box_size = shapes_of(svg_path)
    for name, size in (("icon-192.png", 192), ("icon-512.png", 512), ("favicon.png", 32)):
        write_png(out / name, size, size, render(shapes, box_size, size))
    # A maskable icon is cut to any shape inside the whole square: the drawing stays within the
    # middle 80 % (the circle every mask keeps), on its own background colour.
    write_png(out / "icon-maskable-512.png", 512, 512,
              render(shapes, box_size, 512, scale=0.72, background=shapes[0][1]))


def make_preview(title_png, out_png):
    rows = read_png_rgb(title_png)
    height, width = len(rows), len(rows[0])
    out_width, out_height = width * 2, width * 2 * 3 // 4
    # Mode 13's rows are taller than wide: each shows 2.4 rows high at 4:3. The nearest row
    # keeps the picture's own 256 colours, so the preview stays a small palette PNG.
    write_palette_png(out_png, [[colour for colour in rows[y * height // out_height]
                                 for _ in range(2)] for y in range(out_height)])


def make_worker(template, out, page_dir, names):
    digests = {}
    for name in sorted(names):
        digests[name] = hashlib.sha256((pathlib.Path(page_dir) / name).read_bytes()).hexdigest()
    version = hashlib.sha256(json.dumps(digests, sort_keys=True).encode()).hexdigest()[:16]
    text = pathlib.Path(template).read_text(encoding="utf-8")
    text = text.replace("'@VERSION@'", json.dumps(version))
    text = text.replace("'@FILES@'", json.dumps(digests, indent=2, sort_keys=True))
    pathlib.Path(out).write_text(text, encoding="utf-8")


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "icons":
        make_icons(arguments[1], arguments[2])
    elif len(arguments) == 3 and arguments[0] == "preview":
        make_preview(arguments[1], arguments[2])
    elif len(arguments) >= 4 and arguments[0] == "worker":
        make_worker(arguments[1], arguments[2], arguments[3], arguments[4:])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
