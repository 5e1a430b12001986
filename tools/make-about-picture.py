#!/usr/bin/env python3
"""Draws the picture of the program's about and start-up window: a standing
figure with a cross-section plane through its chest and the name "Lumivor",
as RGB PNGs of 500 x 388 pixels and, with the suffix "-2x", 1000 x 776.

    tools/make-about-picture.py resources/pictures

Standard library only. Shapes are given in units of the 500 x 388 picture,
drawn at double size with their edges smoothed by signed distances, and the
small picture is the large one averaged over 2 x 2 pixels. The texts the
window draws over the picture (version, progress, notice) fall on the plain
left and lower parts, so the figure keeps to the right.
"""
import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 500, 388
S = 2  # pixels of the large picture per unit

TOP = (9, 24, 44)
BOTTOM = (14, 52, 70)
GLOW = (40, 120, 150)
BODY = (120, 220, 240)
OUTLINE = (170, 240, 255)
PLANE = (80, 200, 190)
CUT = (250, 140, 120)
NAME = (245, 250, 255)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [0.0] * (width * height * 3)

    def background(self):
        cx, cy, radius = 400 * S, 150 * S, 190 * S
        for y in range(self.height):
            t = y / (self.height - 1)
            base = [TOP[k] + (BOTTOM[k] - TOP[k]) * t for k in range(3)]
            row = y * self.width * 3
            for x in range(self.width):
                d = math.hypot(x - cx, y - cy) / radius
                g = 0.35 * max(0.0, 1.0 - d) ** 2
                i = row + x * 3
                for k in range(3):
                    self.pixels[i + k] = base[k] + (GLOW[k] - base[k]) * g

    def shade(self, box, coverage, color, alpha=1.0):
        """Blends color where coverage(x, y) in [0, 1] says, inside box (units)."""
        x0 = max(0, int(box[0] * S) - 2)
        y0 = max(0, int(box[1] * S) - 2)
        x1 = min(self.width, int(box[2] * S) + 3)
        y1 = min(self.height, int(box[3] * S) + 3)
        for y in range(y0, y1):
            for x in range(x0, x1):
                c = coverage((x + 0.5) / S, (y + 0.5) / S) * alpha
                if c <= 0.0:
                    continue
                i = (y * self.width + x) * 3
                for k in range(3):
                    self.pixels[i + k] += (color[k] - self.pixels[i + k]) * c

    def rows(self, factor):
        out = []
        w = self.width // factor
        for y in range(self.height // factor):
            row = bytearray()
            for x in range(w):
                for k in range(3):
                    total = 0.0
                    for dy in range(factor):
                        for dx in range(factor):
                            total += self.pixels[((y * factor + dy) * self.width + x * factor + dx) * 3 + k]
                    row.append(max(0, min(255, int(round(total / (factor * factor))))))
            out.append(bytes(row))
        return out


def cover(distance):
    """Coverage of a pixel whose centre lies distance units outside an edge."""
    return max(0.0, min(1.0, 0.5 - distance * S))


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
    return math.hypot(ax + t * dx - x, ay + t * dy - y)


def smooth_min(a, b, k):
    h = max(0.0, min(1.0, 0.5 + 0.5 * (b - a) / k))
    return b + (a - b) * h - k * h * (1.0 - h)


# The figure: capsules (ax, ay, bx, by, radius) and discs (x, y, radius)
# joined smoothly into one body.
FIGURE = [
    (400, 40, 400, 40, 19),       # head
    (400, 58, 400, 74, 8),        # neck
    (374, 86, 426, 86, 11),       # shoulders
    (400, 92, 400, 152, 25),      # chest and belly
    (390, 164, 410, 164, 17),     # hips
    (371, 88, 357, 145, 8.5),     # upper arms
    (429, 88, 443, 145, 8.5),
    (357, 145, 351, 198, 6.5),    # forearms
    (443, 145, 449, 198, 6.5),
    (350, 205, 350, 205, 7.5),    # hands
    (450, 205, 450, 205, 7.5),
    (390, 174, 383, 228, 11.5),   # thighs
    (410, 174, 417, 228, 11.5),
    (383, 228, 381, 272, 8.5),    # shins
    (417, 228, 419, 272, 8.5),
    (381, 276, 371, 279, 5.5),    # feet
    (419, 276, 429, 279, 5.5),
]
FIGURE_BOX = (325, 15, 475, 290)


def figure_distance(x, y):
    d = None
    for ax, ay, bx, by, r in FIGURE:
        di = segment_distance(x, y, ax, ay, bx, by) - r
        d = di if d is None else smooth_min(d, di, 4.0)
    return d


def polygon_distance(points, x, y):
    inside = False
    d = float("inf")
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        d = min(d, segment_distance(x, y, xi, yi, xj, yj))
        j = i
    return -d if inside else d


def box_of(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (min(xs), min(ys), max(xs), max(ys))


def arc_distance(x, y, cx, cy, r, start, end):
    """Distance to an arc from start to end degrees, counter-clockwise on
    screen (y grows downwards, 90 is the top)."""
    angle = math.degrees(math.atan2(cy - y, x - cx)) % 360.0
    lo, hi = start % 360.0, (start % 360.0) + ((end - start) % 360.0 or 360.0)
    a = angle if angle >= lo else angle + 360.0
    if a <= hi:
        return abs(math.hypot(x - cx, y - cy) - r)
    ends = [(cx + r * math.cos(math.radians(t)), cy - r * math.sin(math.radians(t))) for t in (start, end)]
    return min(math.hypot(x - ex, y - ey) for ex, ey in ends)


def name_strokes(x, base):
    """The letters of the name as lines (ax, ay, bx, by) and arcs
    ("arc", cx, cy, r, start, end), with x the left end and base the
    baseline; x-height 26, cap height 40."""
    strokes = []
    # L
    strokes += [(x, base - 40, x, base), (x, base, x + 22, base)]
    x += 34
    # u
    strokes += [(x, base - 26, x, base - 11), ("arc", x + 11, base - 11, 11, 180, 360),
                (x + 22, base - 26, x + 22, base)]
    x += 36
    # m
    strokes += [(x, base - 26, x, base), ("arc", x + 9.5, base - 16.5, 9.5, 0, 180), (x + 19, base - 16.5, x + 19, base),
                ("arc", x + 28.5, base - 16.5, 9.5, 0, 180), (x + 38, base - 16.5, x + 38, base)]
    x += 52
    # i (its dot is a disc: a line of no length)
    strokes += [(x, base - 26, x, base), (x, base - 38, x, base - 38)]
    x += 14
    # v
    strokes += [(x, base - 26, x + 12, base), (x + 12, base, x + 24, base - 26)]
    x += 36
    # o
    strokes += [("arc", x + 13, base - 13, 13, 0, 360)]
    x += 40
    # r
    strokes += [(x, base - 26, x, base), ("arc", x + 13, base - 13, 13, 80, 180)]
    return strokes


def stroke_distance(strokes, x, y):
    d = float("inf")
    for s in strokes:
        if s[0] == "arc":
            d = min(d, arc_distance(x, y, *s[1:]))
        else:
            d = min(d, segment_distance(x, y, *s))
    return d


def draw():
    canvas = Canvas(WIDTH * S, HEIGHT * S)
    canvas.background()

    # The plane cuts the chest at y 124: its far half lies behind the body,
    # its near half in front of it.
    far = [(345, 108), (470, 108), (462, 124), (337, 124)]
    near = [(337, 124), (462, 124), (454, 140), (329, 140)]
    whole = [(345, 108), (470, 108), (454, 140), (329, 140)]
    canvas.shade(box_of(far), lambda x, y: cover(polygon_distance(far, x, y)), PLANE, 0.28)

    canvas.shade(FIGURE_BOX, lambda x, y: cover(figure_distance(x, y)), BODY, 0.22)
    canvas.shade(FIGURE_BOX, lambda x, y: cover(abs(figure_distance(x, y)) - 0.9), OUTLINE, 0.95)

    canvas.shade(box_of(near), lambda x, y: cover(polygon_distance(near, x, y)), PLANE, 0.28)
    # The cut through the chest, as wide as the body there.
    cut = (400, 124, 25.5, 7)

    def cut_distance(x, y):
        cx, cy, rx, ry = cut
        return (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * ry

    canvas.shade((374, 116, 426, 132), lambda x, y: cover(cut_distance(x, y)), CUT, 0.9)
    canvas.shade((374, 116, 426, 132), lambda x, y: cover(abs(cut_distance(x, y)) - 0.5), (255, 200, 180), 0.9)
    canvas.shade(box_of(whole), lambda x, y: cover(abs(polygon_distance(whole, x, y)) - 0.6), PLANE, 0.9)

    strokes = name_strokes(32, 112)
    canvas.shade((25, 65, 290, 118), lambda x, y: cover(stroke_distance(strokes, x, y) - 3.2), NAME)
    return canvas


def write_png(path, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]) // 3, len(rows), 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    canvas = draw()
    write_png(os.path.join(folder, "About-2x.png"), canvas.rows(1))
    write_png(os.path.join(folder, "About.png"), canvas.rows(2))


if __name__ == "__main__":
    main()
