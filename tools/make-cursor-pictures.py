#!/usr/bin/env python3
"""Draws the program's cursor pictures as RGBA PNGs: each at 32 pixels and,
with the suffix "-2x", at 64 pixels for screens of double density.

    tools/make-cursor-pictures.py resources/cursors

Standard library only. Shapes are given in a 32-unit square and filled by
sampling each pixel 4 x 4 times, later shapes over earlier ones.
"""
import math
import os
import struct
import sys
import zlib

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
YELLOW = (255, 216, 58, 255)
GREEN = (46, 158, 68, 255)
RED = (214, 48, 40, 255)


def inside_polygon(points, x, y):
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def polygon(points, color):
    return (lambda x, y: inside_polygon(points, x, y)), color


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


def rectangle(x0, y0, x1, y1, color):
    return (lambda x, y: x0 <= x <= x1 and y0 <= y <= y1), color


def render(shapes, size):
    scale = 32.0 / size
    samples = 4
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    color = None
                    for test, c in shapes:
                        if test(x, y):
                            color = c
                    if color:
                        a = color[3] / 255.0
                        for k in range(3):
                            acc[k] += color[k] * a
                        acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            if alpha > 0:
                row += bytes(int(round(acc[k] / acc[3])) for k in range(3)) + bytes([int(round(alpha * 255))])
            else:
                row += b"\0\0\0\0"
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


# The pointer of the tools, tip at (0, 1) of the 32-pixel picture.
ARROW_OUTLINE = [(0, 1), (0, 22), (5.6, 16.6), (9.2, 24.2), (12.8, 22.6), (9.4, 15.4), (16.6, 15.4)]
ARROW_FILL = [(1.5, 4.6), (1.5, 18.6), (6.1, 14.1), (9.9, 22.1), (11.0, 21.6), (7.3, 13.9), (12.9, 13.9)]


def pointer(fill):
    return [polygon(ARROW_OUTLINE, BLACK), polygon(ARROW_FILL, fill)]


def badge(kind):
    shapes = [circle(24, 24, 7.6, WHITE), circle(24, 24, 6.6, RED if kind != "plus" else GREEN)]
    if kind == "plus":
        shapes += [rectangle(20, 23, 28, 25, WHITE), rectangle(23, 20, 25, 28, WHITE)]
    elif kind == "minus":
        shapes += [rectangle(20, 23, 28, 25, WHITE)]
    else:
        shapes += [circle(24, 24, 4.8, WHITE), capsule(20.8, 27.2, 27.2, 20.8, 1.0, RED)]
    return shapes


def hand(open_hand):
    outline, fill = 1.3, 0.0
    fingers = ([(10.5, 6, 10.5, 15), (14.5, 4, 14.5, 15), (18.5, 5, 18.5, 15), (22.5, 8, 22.5, 16)]
               if open_hand else
               [(10.5, 12, 10.5, 15), (14.5, 11, 14.5, 15), (18.5, 11, 18.5, 15), (22.5, 12.5, 22.5, 16)])
    thumb = (5.5, 14, 9, 19) if open_hand else (8, 17, 10, 19)
    shapes = []
    for width, color in ((outline, BLACK), (fill, WHITE)):
        for x1, y1, x2, y2 in fingers:
            shapes.append(capsule(x1, y1, x2, y2, 1.9 + width, color))
        shapes.append(capsule(*thumb, 1.9 + width, color))
        shapes.append(capsule(10.5, 17, 22.5, 17, 2.0 + width, color))
        shapes.append(capsule(11.5, 21, 20.5, 21, 4.2 + width, color))
    return shapes


def ring_arc(cx, cy, r, half_width, start, end, color):
    """The band of the circle between two angles (degrees, y down, start < end)."""
    def test(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > half_width:
            return False
        angle = math.degrees(math.atan2(y - cy, x - cx))
        while angle < start:
            angle += 360.0
        return angle <= end

    return test, color


def arc_arrowhead(cx, cy, r, angle, forward, length, half_base, color):
    """A triangle at the arc's end, pointing along the arc away from it."""
    a = math.radians(angle)
    px, py = cx + r * math.cos(a), cy + r * math.sin(a)
    tx, ty = -math.sin(a) * forward, math.cos(a) * forward
    nx, ny = math.cos(a), math.sin(a)
    return polygon([(px + tx * length, py + ty * length), (px + nx * half_base, py + ny * half_base),
                    (px - nx * half_base, py - ny * half_base)], color)


def rotate_arrows():
    # Two thirds of a circle about the hot spot, open at the top, with an
    # arrowhead at each end.
    shapes = []
    for grow, color in ((1.3, BLACK), (0.0, WHITE)):
        shapes.append(ring_arc(16, 16, 9, 1.4 + grow, -30, 210, color))
        shapes.append(arc_arrowhead(16, 16, 9, -30, -1, 4.0 + grow * 1.6, 3.8 + grow, color))
        shapes.append(arc_arrowhead(16, 16, 9, 210, 1, 4.0 + grow * 1.6, 3.8 + grow, color))
    shapes += [circle(16, 16, 2.2, BLACK), circle(16, 16, 1.2, WHITE)]
    return shapes


PICTURES = {
    "DissectPlus": pointer(WHITE) + badge("plus"),
    "DissectMinus": pointer(WHITE) + badge("minus"),
    "DissectInvalid": pointer(WHITE) + badge("invalid"),
    "HighlightPlus": pointer(YELLOW) + badge("plus"),
    "HighlightMinus": pointer(YELLOW) + badge("minus"),
    "HighlightInvalid": pointer(YELLOW) + badge("invalid"),
    "OpenHand": hand(True),
    "ClosedHand": hand(False),
    "RotateCursor": rotate_arrows(),
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    for name, shapes in PICTURES.items():
        write_png(os.path.join(folder, name + ".png"), render(shapes, 32))
        write_png(os.path.join(folder, name + "-2x.png"), render(shapes, 64))


if __name__ == "__main__":
    main()
