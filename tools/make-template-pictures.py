#!/usr/bin/env python3
"""Draws the program's template icons as RGBA PNGs: a black shape on a
transparent background, whose colour the overlay controls replace by a theme
colour per button state. Each at 16 pixels and, with the suffix "-2x", at 32
pixels for screens of double density.

    tools/make-template-pictures.py resources/pictures

Standard library only. Shapes are given in a 16-unit square and filled by
sampling each pixel 4 x 4 times.
"""
import os
import struct
import sys
import zlib


def capsule(x1, y1, x2, y2, r):
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy

    def test(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
        px, py = x1 + t * dx - x, y1 + t * dy - y
        return px * px + py * py <= r * r

    return test


def render(shapes, size):
    scale = 16.0 / size
    samples = 4
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            covered = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    covered += any(test(x, y) for test in shapes)
            alpha = int(round(255 * covered / (samples * samples)))
            row += bytes([0, 0, 0, alpha])
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    size = len(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


# The grip of a table row that can be dragged: three bars across.
DRAG_HANDLE = [capsule(3.5, y, 12.5, y, 0.9) for y in (4.5, 8.0, 11.5)]

PICTURES = {"UIDragHandleTemplate": DRAG_HANDLE}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    for name, shapes in PICTURES.items():
        write_png(os.path.join(folder, name + ".png"), render(shapes, 16))
        write_png(os.path.join(folder, name + "-2x.png"), render(shapes, 32))


if __name__ == "__main__":
    main()
