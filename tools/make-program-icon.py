#!/usr/bin/env python3
"""Draws the program's icon as an ICO file with a 32- and a 16-pixel picture,
each 32-bit (blue, green, red, alpha rows bottom-up) with its AND mask, or,
for a name ending in .png, as one 128-pixel PNG picture (the desktop entry's
icon: desktops read PNG, not ICO).

    tools/make-program-icon.py resources/pictures/ProgramIcon.ico
    tools/make-program-icon.py lumivor.png

Standard library only. Shapes are given in a 32-unit square and filled by
sampling each pixel 4 x 4 times, later shapes over earlier ones: a rounded
teal tile with a white figure (head, body and arms) and a red heart.
"""
import struct
import sys
import zlib

TEAL = (24, 120, 132, 255)
WHITE = (250, 250, 250, 255)
RED = (214, 48, 40, 255)


def rounded_square(x0, y0, x1, y1, r, color):
    def test(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    return test, color


def circle(cx, cy, r, color):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r), color


def capsule(x1, y1, x2, y2, r, color):
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy

    def test(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
        px, py = x1 + t * dx - x, y1 + t * dy - y
        return px * px + py * py <= r * r

    return test, color


SHAPES = [
    rounded_square(1, 1, 31, 31, 6, TEAL),
    circle(16, 8.5, 4, WHITE),
    capsule(16, 15, 16, 24, 4.5, WHITE),
    capsule(10, 15, 7, 23, 1.8, WHITE),
    capsule(22, 15, 25, 23, 1.8, WHITE),
    capsule(13, 24, 12, 29, 2, WHITE),
    capsule(19, 24, 20, 29, 2, WHITE),
    circle(14.6, 17, 1.6, RED),
    circle(17.4, 17, 1.6, RED),
    capsule(14.2, 18, 16, 20.6, 1.2, RED),
    capsule(17.8, 18, 16, 20.6, 1.2, RED),
]


def render(size):
    """Rows top-down of straight (not premultiplied) RGBA pixels."""
    scale = 32.0 / size
    samples = 4
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    colour = (0, 0, 0, 0)
                    for test, fill in SHAPES:
                        if test(x, y):
                            colour = fill
                    a = colour[3] / 255.0
                    for c in range(3):
                        total[c] += colour[c] * a
                    total[3] += a
            n = samples * samples
            alpha = total[3] / n
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(total[c] / total[3]) for c in range(3)) + (round(alpha * 255),))
        rows.append(row)
    return rows


def bitmap_entry(size):
    rows = render(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + pixels + bytes(mask)


def png(size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in render(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-program-icon.py <file.ico|file.png>")
    if sys.argv[1].endswith(".png"):
        with open(sys.argv[1], "wb") as f:
            f.write(png(128))
        return
    sizes = [32, 16]
    images = [bitmap_entry(size) for size in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(sys.argv[1], "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main()
