#!/usr/bin/env python3
"""Draws the program's template icons as RGBA PNGs: a black shape on a
transparent background, whose colour the overlay controls replace by a theme
colour per button state. Each at its own size (16 x 16 pixels unless it says
otherwise) and, with the suffix "-2x", at twice that for screens of double
density. A few pictures are layers of colours instead (white parts that the
buttons tint, a grey part that the program recolours).

    tools/make-template-pictures.py resources/pictures

Standard library only. Shapes are given in units of the picture's pixels at
single density and filled by sampling each pixel 4 x 4 times.
"""
import math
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


def render(shapes, width, height, density):
    scale = 1.0 / density
    samples = 4
    rows = []
    for py in range(height * density):
        row = bytearray()
        for px in range(width * density):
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


def render_layers(layers, width, height, density):
    """Layers of (shapes, (red, green, blue)), each painted over the ones
    before it with its coverage as alpha."""
    scale = 1.0 / density
    samples = 4
    rows = []
    for py in range(height * density):
        row = bytearray()
        for px in range(width * density):
            red = green = blue = alpha = 0.0
            for shapes, colour in layers:
                covered = 0
                for sy in range(samples):
                    for sx in range(samples):
                        x = (px + (sx + 0.5) / samples) * scale
                        y = (py + (sy + 0.5) / samples) * scale
                        covered += any(test(x, y) for test in shapes)
                a = covered / (samples * samples)
                if a == 0:
                    continue
                out = a + alpha * (1 - a)
                red = (colour[0] * a + red * alpha * (1 - a)) / out
                green = (colour[1] * a + green * alpha * (1 - a)) / out
                blue = (colour[2] * a + blue * alpha * (1 - a)) / out
                alpha = out
            row += bytes([int(round(red)), int(round(green)), int(round(blue)), int(round(255 * alpha))])
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    width, height = len(rows[0]) // 4, len(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def test(x, y):
        s1, s2, s3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)

    return test


def polyline(points, r):
    return [capsule(x1, y1, x2, y2, r) for (x1, y1), (x2, y2) in zip(points, points[1:])]


def arc(cx, cy, radius, start, end, r, steps=12):
    angles = [math.radians(start + (end - start) * i / steps) for i in range(steps + 1)]
    return polyline([(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in angles], r)


# The grip of a table row that can be dragged: three bars across.
DRAG_HANDLE = [capsule(3.5, y, 12.5, y, 0.9) for y in (4.5, 8.0, 11.5)]

# An open eye: two lids meeting at the corners, and the pupil.
# The lids are arcs of circles 6 units above and below the middle through
# the corners (1.5, 8) and (14.5, 8).
LID_RADIUS = math.hypot(6.5, 6.0)
LID_ANGLE = math.degrees(math.atan2(6.0, 6.5))
VISIBLE = (arc(8.0, 14.0, LID_RADIUS, 180 + LID_ANGLE, 360 - LID_ANGLE, 0.7)
           + arc(8.0, 2.0, LID_RADIUS, LID_ANGLE, 180 - LID_ANGLE, 0.7) + [disc(8.0, 8.0, 2.2)])

# A sun: a disc with eight short rays around it.
HIGHLIGHTED = ([disc(8.0, 8.0, 3.0)]
               + [capsule(8.0 + 4.8 * math.cos(math.radians(a)), 8.0 + 4.8 * math.sin(math.radians(a)),
                          8.0 + 6.6 * math.cos(math.radians(a)), 8.0 + 6.6 * math.sin(math.radians(a)), 0.7)
                  for a in range(0, 360, 45)])

# A map pin: a round head narrowing to its point below, with a hole.
PIN_HEAD = disc(8.0, 6.0, 4.6)
PIN_POINT = triangle((3.9, 8.0), (12.1, 8.0), (8.0, 15.2))
PIN_HOLE = disc(8.0, 6.0, 1.8)
PINNED = [lambda x, y: (PIN_HEAD(x, y) or PIN_POINT(x, y)) and not PIN_HOLE(x, y)]

# A tray open at the top with an arrow rising out of it.
EXPORT = (polyline([(5.0, 6.5), (3.0, 6.5), (3.0, 14.0), (13.0, 14.0), (13.0, 6.5), (11.0, 6.5)], 0.7)
          + [capsule(8.0, 1.8, 8.0, 10.0, 0.7)]
          + polyline([(5.2, 4.6), (8.0, 1.8), (10.8, 4.6)], 0.7))

# A bookmark ribbon with an arrow rising inside it.
EXPORT_BOOKMARKS = (polyline([(4.0, 1.5), (12.0, 1.5), (12.0, 14.5), (8.0, 11.0), (4.0, 14.5), (4.0, 1.5)], 0.7)
                    + [capsule(8.0, 4.5, 8.0, 9.0, 0.6)]
                    + polyline([(6.2, 6.3), (8.0, 4.5), (9.8, 6.3)], 0.6))

# Reloading a list: a circle's arc ending in an arrowhead that points on
# round it.
REFRESH = (arc(8.0, 8.0, 5.0, 40, 330, 0.8, steps=18)
           + [triangle((13.4, 7.4), (14.1, 4.5), (10.6, 6.5))])

# A pencil, writing down to the left: its body, a notch before the ferrule
# left open, and the pointed tip.
EDIT = ([capsule(7.2, 8.8, 12.0, 4.0, 1.7), capsule(12.6, 3.4, 13.2, 2.8, 1.7),
         triangle((2.6, 13.4), (4.2, 9.4), (6.6, 11.8))])

# The rows of folders, 25 x 25: a folder with its tab, the front flap's edge
# across it.
FOLDER = (polyline([(2.5, 4.5), (9.5, 4.5), (11.5, 7.0), (22.5, 7.0), (22.5, 20.5), (2.5, 20.5), (2.5, 4.5)], 0.9)
          + [capsule(2.5, 10.0, 22.5, 10.0, 0.9)])

# A folder that a configured pack locks, 24 x 29: a building with a pediment,
# four columns and a stepped base.
BUILDING = (polyline([(2.5, 10.0), (12.0, 3.5), (21.5, 10.0), (2.5, 10.0)], 0.9)
            + [capsule(x, 12.5, x, 22.5, 1.0) for x in (5.5, 9.8, 14.2, 18.5)]
            + [capsule(3.5, 24.5, 20.5, 24.5, 0.9), capsule(2.0, 26.8, 22.0, 26.8, 0.9)])

# The row menu's button: three dots in a line.
MORE = [disc(x, 8.0, 1.6) for x in (3.0, 8.0, 13.0)]

# Accepting and cancelling an edit, 22 x 22: a check mark and a cross.
EDIT_ACCEPT = polyline([(4.5, 11.5), (9.0, 16.0), (17.5, 6.0)], 1.2)
EDIT_CANCEL = [capsule(6.0, 6.0, 16.0, 16.0, 1.2), capsule(16.0, 6.0, 6.0, 16.0, 1.2)]

def scaled(shapes, factor):
    """Shapes drawn in 16 units at factor times the size."""
    return [lambda x, y, test=test: test(x / factor, y / factor) for test in shapes]


def slashed(shapes):
    """A shape struck through from top left to bottom right, with a gap
    cleared either side of the stroke."""
    stroke = capsule(2.5, 2.5, 13.5, 13.5, 0.8)
    gap = capsule(2.5, 2.5, 13.5, 13.5, 1.9)
    return [lambda x, y: stroke(x, y) or (any(t(x, y) for t in shapes) and not gap(x, y))]


# A curved arrow turning back to the left, as "undo" arrows do.
RESET_ARROW = arc(8.0, 8.5, 4.8, 200, 470, 0.8) + polyline([(1.9, 6.2), (3.5, 9.9), (7.0, 8.2)], 0.8)

# A magnifying glass: the lens and its handle.
SEARCH = arc(6.8, 6.8, 4.3, 0, 360, 0.8, steps=24) + [capsule(10.0, 10.0, 14.0, 14.0, 1.1)]

# Two arrows meeting at a line: fold the rows together.
COLLAPSE = ([capsule(2.5, 8.0, 13.5, 8.0, 0.7), capsule(8.0, 1.5, 8.0, 5.5, 0.7), capsule(8.0, 10.5, 8.0, 14.5, 0.7)]
            + polyline([(5.6, 3.4), (8.0, 5.8), (10.4, 3.4)], 0.7)
            + polyline([(5.6, 12.6), (8.0, 10.2), (10.4, 12.6)], 0.7))

# A head and shoulders; the female form with longer hair at the sides.
HEAD = disc(8.0, 5.0, 2.9)
SHOULDERS = [lambda x, y: y >= 10.0 and (x - 8.0) ** 2 + (y - 15.5) ** 2 <= 5.6 ** 2]
MALE = [HEAD] + SHOULDERS
FEMALE = ([HEAD] + SHOULDERS + [capsule(5.0, 4.6, 4.4, 9.0, 1.0), capsule(11.0, 4.6, 11.6, 9.0, 1.0)])

def ellipse_arc(cx, cy, rx, ry, start, end, r, steps=24):
    angles = [math.radians(start + (end - start) * i / steps) for i in range(steps + 1)]
    return polyline([(cx + rx * math.cos(a), cy + ry * math.sin(a)) for a in angles], r)


# A volume: a cylinder cut across its middle, its top seen from above.
DATASET = (ellipse_arc(8.0, 3.8, 5.0, 2.0, 0, 360, 0.7)
           + [capsule(3.0, 3.8, 3.0, 12.2, 0.7), capsule(13.0, 3.8, 13.0, 12.2, 0.7)]
           + ellipse_arc(8.0, 12.2, 5.0, 2.0, 0, 180, 0.7) + ellipse_arc(8.0, 8.0, 5.0, 2.0, 0, 180, 0.7))

# A brain seen from the side: its outline and two folds.
BRAIN = (arc(8.0, 8.5, 5.8, 150, 390, 0.8, steps=24) + polyline([(3.0, 11.4), (13.0, 11.4)], 0.8)
         + arc(6.0, 7.5, 2.0, 200, 340, 0.6) + arc(10.0, 8.5, 1.8, 180, 320, 0.6))

# A drop of paint: a round bottom narrowing to a point at the top.
DROP_BODY = disc(8.0, 10.0, 4.6)
DROP_TIP = triangle((3.8, 8.4), (12.2, 8.4), (8.0, 1.2))
DROP = [lambda x, y: DROP_BODY(x, y) or DROP_TIP(x, y)]
DROP_OUTLINE = [lambda x, y: DROP[0](x, y) and not (disc(8.0, 10.0, 3.4)(x, y)
                                                    or triangle((5.0, 8.8), (11.0, 8.8), (8.0, 3.4))(x, y))]
DROP_INSIDE = [lambda x, y: DROP[0](x, y) and not DROP_OUTLINE[0](x, y)]
WHITE = (255, 255, 255)
# The grey that the program recolours with the highlight colour.
GREY = (128, 128, 128)

# The pin editor's buttons, 20 x 20, each a rounded square around its sign:
# three lines (the name from the anatomy), a number sign, and a cross that
# unbinds the structure.
def rounded_square(x0, y0, x1, y1, radius, r):
    return (polyline([(x0 + radius, y0), (x1 - radius, y0)], r) + polyline([(x1, y0 + radius), (x1, y1 - radius)], r)
            + polyline([(x1 - radius, y1), (x0 + radius, y1)], r) + polyline([(x0, y1 - radius), (x0, y0 + radius)], r)
            + arc(x1 - radius, y0 + radius, radius, 270, 360, r, 4) + arc(x1 - radius, y1 - radius, radius, 0, 90, r, 4)
            + arc(x0 + radius, y1 - radius, radius, 90, 180, r, 4) + arc(x0 + radius, y0 + radius, radius, 180, 270, r, 4))


PIN_BUTTON_FRAME = rounded_square(2.5, 2.5, 17.5, 17.5, 3.0, 0.8)
PIN_STRUCTURE_NAME = PIN_BUTTON_FRAME + [capsule(6.0, y, 14.0, y, 0.8) for y in (6.8, 10.0, 13.2)]
PIN_NUMBER = (PIN_BUTTON_FRAME + [capsule(8.6, 5.6, 7.4, 14.4, 0.7), capsule(12.6, 5.6, 11.4, 14.4, 0.7),
                                  capsule(5.8, 8.3, 14.4, 8.3, 0.7), capsule(5.6, 11.7, 14.2, 11.7, 0.7)])
PIN_STRUCTURE_CLEAR = PIN_BUTTON_FRAME + [capsule(6.8, 6.8, 13.2, 13.2, 0.9), capsule(13.2, 6.8, 6.8, 13.2, 0.9)]

# A structure beside its name: a bone, its shaft between two knobbed ends.
ANATOMY_STRUCTURE = ([capsule(4.6, 11.4, 11.4, 4.6, 1.5)]
                     + [disc(x, y, 1.9) for x, y in ((2.9, 11.2), (4.8, 13.1), (11.2, 2.9), (13.1, 4.8))])

# A pin's label: a tag with a hole at its pointed end and two lines of text.
PIN_LABEL = (polyline([(1.5, 8.0), (5.0, 4.0), (14.5, 4.0), (14.5, 12.0), (5.0, 12.0), (1.5, 8.0)], 0.7)
             + [disc(4.6, 8.0, 1.0), capsule(7.5, 6.9, 12.3, 6.9, 0.6), capsule(7.5, 9.2, 10.8, 9.2, 0.6)])
# The anatomy view's tabs, drawn in 16 units at twice the size.
# Index: a list, a dot before each of its four lines.
INDEX = [disc(3.0, y, 1.1) for y in (3.0, 6.3, 9.7, 13.0)] + [capsule(6.0, y, 14.0, y, 0.8)
                                                           for y in (3.0, 6.3, 9.7, 13.0)]
# Regions: a standing figure with its head, arms and legs, and a band across
# its chest.
REGIONS = ([disc(8.0, 2.6, 1.8), capsule(8.0, 5.4, 8.0, 10.0, 1.7), capsule(5.6, 5.8, 3.6, 10.0, 0.8),
            capsule(10.4, 5.8, 12.4, 10.0, 0.8), capsule(7.0, 10.5, 6.2, 15.0, 0.9),
            capsule(9.0, 10.5, 9.8, 15.0, 0.9)])
# Systems: a branching tree of vessels from one trunk.
SYSTEMS = ([capsule(8.0, 15.0, 8.0, 7.0, 0.9), capsule(8.0, 9.5, 3.5, 4.5, 0.8), capsule(8.0, 9.5, 12.5, 4.5, 0.8),
            capsule(8.0, 7.0, 8.0, 1.8, 0.8)]
           + [disc(x, y, 1.5) for x, y in ((3.5, 4.5), (12.5, 4.5), (8.0, 1.8))])
# Prosections: a prepared specimen, a block cut open at its corner, on a
# dish.
PROSECTIONS = (polyline([(3.0, 5.5), (6.0, 2.5), (13.0, 2.5), (13.0, 9.5), (10.0, 12.5), (3.0, 12.5), (3.0, 5.5)], 0.7)
               + polyline([(3.0, 5.5), (10.0, 5.5), (10.0, 12.5)], 0.7) + [capsule(10.0, 5.5, 13.0, 2.5, 0.7)]
               + ellipse_arc(8.0, 13.0, 7.0, 1.8, 0, 180, 0.7))
# Back: a chevron pointing left.
BACK = polyline([(10.5, 2.5), (5.0, 8.0), (10.5, 13.5)], 1.1)
# A pin's label: a tag with two lines of text.
LABEL = rounded_square(1.5, 4.0, 14.5, 12.0, 2.0, 0.7) + [capsule(4.0, y, 12.0, y, 0.6) for y in (6.8, 9.2)]
# A bookmark ribbon.
BOOKMARK = polyline([(4.0, 1.5), (12.0, 1.5), (12.0, 14.5), (8.0, 11.0), (4.0, 14.5), (4.0, 1.5)], 0.8)
# Replacing a bookmark by the current view, 44 x 28: a camera, its body with
# the viewfinder's hump, the lens and the flash.
CAMERA = (polyline([(8.0, 8.0), (15.0, 8.0), (18.0, 3.5), (26.0, 3.5), (29.0, 8.0), (36.0, 8.0), (38.5, 10.5),
                    (38.5, 22.5), (36.0, 25.0), (8.0, 25.0), (5.5, 22.5), (5.5, 10.5), (8.0, 8.0)], 1.1)
          + arc(22.0, 16.0, 6.0, 0, 360, 1.1, steps=32) + [disc(22.0, 16.0, 2.4), disc(33.5, 12.5, 1.3)])

# Adding a bookmark: a ribbon and a plus beside it.
ADD_FAVORITE = (polyline([(1.5, 1.5), (8.5, 1.5), (8.5, 13.5), (5.0, 10.5), (1.5, 13.5), (1.5, 1.5)], 0.8)
                + [capsule(12.8, 9.0, 12.8, 14.0, 0.8), capsule(10.6, 11.5, 15.0, 11.5, 0.8)])
# Adding a folder: a folder with its tab and a plus on its front.
ADD_FOLDER = (polyline([(1.5, 3.0), (6.0, 3.0), (7.5, 4.5), (14.5, 4.5), (14.5, 13.5), (1.5, 13.5), (1.5, 3.0)], 0.7)
              + [capsule(1.5, 6.5, 14.5, 6.5, 0.7), capsule(8.0, 8.3, 8.0, 11.7, 0.7),
                 capsule(6.3, 10.0, 9.7, 10.0, 0.7)])
# Home: a house with its roof and door.
HOME = (polyline([(1.5, 8.0), (8.0, 1.8), (14.5, 8.0)], 0.8)
        + polyline([(3.5, 6.5), (3.5, 14.0), (12.5, 14.0), (12.5, 6.5)], 0.8)
        + polyline([(6.5, 14.0), (6.5, 10.0), (9.5, 10.0), (9.5, 14.0)], 0.7))

# The check marks of a list's rows, 22 x 22 in colour: a blue disc with a
# white tick, and an empty grey ring.
CHECK_BLUE = (0, 120, 215)
RING_GREY = (150, 150, 150)
CHECKED = [([disc(11.0, 11.0, 9.0)], CHECK_BLUE),
           (polyline([(6.5, 11.5), (9.8, 14.8), (15.8, 7.8)], 1.2), WHITE)]
UNCHECKED = [(arc(11.0, 11.0, 8.3, 0, 360, 0.8, steps=32), RING_GREY)]


# The toolbar's pictures, 24 x 24 and drawn in its units: the tools, the
# popup buttons, the view panes and the tool-options button's looks.
def arrow_head(tip, back, half):
    """A filled arrow head at tip, pointing away from back."""
    dx, dy = tip[0] - back[0], tip[1] - back[1]
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * half, dx / length * half
    return triangle(tip, (back[0] + nx, back[1] + ny), (back[0] - nx, back[1] - ny))


def circle_at_angle(cx, cy, radius, degrees):
    a = math.radians(degrees)
    return cx + radius * math.cos(a), cy + radius * math.sin(a)


TOOL_MOVE = ([capsule(12.0, 5.0, 12.0, 19.0, 1.1), capsule(5.0, 12.0, 19.0, 12.0, 1.1)]
             + [arrow_head(tip, back, 3.4) for tip, back in (((12.0, 1.5), (12.0, 6.5)), ((12.0, 22.5), (12.0, 17.5)),
                                                              ((1.5, 12.0), (6.5, 12.0)), ((22.5, 12.0), (17.5, 12.0)))])
# A turn to the left about the middle: most of a circle ending in an arrow head.
TOOL_ROTATE = (arc(12.0, 12.0, 7.5, -60, 220, 1.2, steps=28)
               + [arrow_head(circle_at_angle(12.0, 12.0, 7.5, -60), circle_at_angle(12.0, 12.0, 7.5, -95), 3.6)])
# A scalpel: the blade's curved edge at the bottom left, the handle up to the right.
TOOL_DISSECT = [capsule(12.5, 11.5, 21.0, 3.0, 1.6), capsule(11.6, 12.4, 13.4, 10.6, 2.2),
                triangle((2.5, 21.5), (12.6, 12.6), (10.4, 10.4)), triangle((2.5, 21.5), (12.6, 12.6), (9.0, 17.0))]
# A marker: its slanted body and its chisel tip laying down a stroke.
TOOL_HIGHLIGHT = ([capsule(10.0, 14.0, 18.5, 5.5, 3.0), triangle((4.5, 19.5), (7.2, 12.3), (11.7, 16.8)),
                   capsule(2.0, 22.0, 12.0, 22.0, 0.9)])
TOOL_PIN = scaled(PINNED, 1.5)
# A figure half covered by its skin: the outline of head and shoulders,
# the right half filled.
FIGURE = [disc(12.0, 7.0, 4.2), lambda x, y: y >= 14.5 and (x - 12.0) ** 2 + (y - 23.0) ** 2 <= 8.6 ** 2]
FIGURE_INSIDE = [disc(12.0, 7.0, 2.8), lambda x, y: y >= 16.0 and (x - 12.0) ** 2 + (y - 23.0) ** 2 <= 7.2 ** 2]
SKIN_OPACITY = [lambda x, y: any(t(x, y) for t in FIGURE) and (x >= 12.0 or not any(t(x, y) for t in FIGURE_INSIDE))]
# Three sliders, each a track with its knob.
PLANES = ([capsule(3.0, y, 21.0, y, 0.8) for y in (6.0, 12.0, 18.0)]
          + [disc(x, y, 2.6) for x, y in ((8.0, 6.0), (16.0, 12.0), (10.0, 18.0))])
TOOLBAR_BOOKMARK = scaled(BOOKMARK, 1.5)
# A gear: a ring with eight teeth around a hole.
GEAR = [lambda x, y: ((disc(12.0, 12.0, 7.2)(x, y)
                       or any(capsule(*circle_at_angle(12.0, 12.0, 6.0, a), *circle_at_angle(12.0, 12.0, 9.3, a), 1.7)(x, y)
                              for a in range(0, 360, 45)))
                      and not disc(12.0, 12.0, 3.0)(x, y))]
# A globe: its outline, the equator and two parallels, and a meridian.
GLOBE = (arc(12.0, 12.0, 9.0, 0, 360, 0.8, steps=32)
         + ellipse_arc(12.0, 12.0, 4.0, 9.0, 0, 360, 0.8, steps=32)
         + [capsule(3.0, 12.0, 21.0, 12.0, 0.8), capsule(4.8, 7.5, 19.2, 7.5, 0.7),
            capsule(4.8, 16.5, 19.2, 16.5, 0.7), capsule(12.0, 3.0, 12.0, 21.0, 0.7)])
# The window's three panes side by side, the shown one filled.
PANE_FRAME = rounded_square(2.0, 4.0, 22.0, 20.0, 2.0, 0.8) + [capsule(8.7, 4.0, 8.7, 20.0, 0.7),
                                                                capsule(15.3, 4.0, 15.3, 20.0, 0.7)]
def pane(x0, x1):
    return [lambda x, y: x0 <= x <= x1 and 4.0 <= y <= 20.0]
LEFT_VIEW = PANE_FRAME + pane(2.5, 8.7)
CENTER_VIEW = PANE_FRAME + pane(8.7, 15.3)
RIGHT_VIEW = PANE_FRAME + pane(15.3, 21.5)
OPTIONS_RING = arc(12.0, 12.0, 10.0, 0, 360, 0.8, steps=40)
PIN_OPTIONS = OPTIONS_RING + [lambda x, y: (disc(12.0, 9.5, 3.6)(x, y) or triangle((8.8, 11.0), (15.2, 11.0), (12.0, 17.5))(x, y))
                              and not disc(12.0, 9.5, 1.4)(x, y)]
CAMERA_OPTIONS = OPTIONS_RING + [lambda x, y: (6.0 <= x <= 18.0 and 9.0 <= y <= 16.5 or
                                               triangle((9.5, 9.5), (14.5, 9.5), (12.0, 6.8))(x, y))
                                 and not disc(12.0, 12.7, 2.4)(x, y)]
HIGHLIGHT_DROP_BODY = disc(12.0, 14.5, 6.4)
HIGHLIGHT_DROP_TIP = triangle((6.2, 12.3), (17.8, 12.3), (12.0, 2.0))
HIGHLIGHT_DROP = lambda x, y: HIGHLIGHT_DROP_BODY(x, y) or HIGHLIGHT_DROP_TIP(x, y)
HIGHLIGHT_DROP_OUTLINE = [lambda x, y: HIGHLIGHT_DROP(x, y) and not (disc(12.0, 14.5, 4.9)(x, y)
                                                                 or triangle((7.6, 13.0), (16.4, 13.0), (12.0, 5.0))(x, y))]
HIGHLIGHT_DROP_INSIDE = [lambda x, y: HIGHLIGHT_DROP(x, y) and not HIGHLIGHT_DROP_OUTLINE[0](x, y)]
HIGHLIGHT_DROP_SLASHED = [lambda x, y: capsule(4.0, 4.0, 20.0, 20.0, 1.1)(x, y)
                          or (HIGHLIGHT_DROP_OUTLINE[0](x, y) and not capsule(4.0, 4.0, 20.0, 20.0, 2.6)(x, y))]

# The colour swatches of the background colour menu, 16 x 16 on whole
# pixels: a black square that the menu tints with the colour, in a frame of
# the grey the tint leaves alone; the default colour's swatch has a second
# grey frame inside.
def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def frame(x0, y0, x1, y1):
    return lambda x, y: box(x0, y0, x1, y1)(x, y) and not box(x0 + 1, y0 + 1, x1 - 1, y1 - 1)(x, y)


SWATCH_GREY = (128, 128, 128)
COLOR_SQUARE = [([frame(1, 1, 15, 15)], SWATCH_GREY), ([box(2, 2, 14, 14)], (0, 0, 0))]
COLOR_SQUARE_DEFAULT = [([frame(1, 1, 15, 15), frame(4, 4, 12, 12)], SWATCH_GREY),
                        ([lambda x, y: box(2, 2, 14, 14)(x, y) and not frame(4, 4, 12, 12)(x, y)], (0, 0, 0))]

# The lesson bar's Forward: the Back chevron pointing right. Its Reload and
# Home are the lists' refresh arrow and the popup's house.
FORWARD = polyline([(5.5, 2.5), (11.0, 8.0), (5.5, 13.5)], 1.1)

# Name: shapes, (shapes, width, height) for a picture not 16 x 16, or
# ("layers", layers, width, height) for one in colours.
PICTURES = {
    "UIDragHandleTemplate": DRAG_HANDLE,
    "VisibleIcon": VISIBLE,
    "HighlightedIcon": HIGHLIGHTED,
    "PinnedIcon": PINNED,
    "ExportFavoriteTemplate": EXPORT,
    "ExportBookmarksIcon": EXPORT_BOOKMARKS,
    "RefreshIcon": REFRESH,
    "EditFavoriteIconTemplate": EDIT,
    "FolderIcon": (FOLDER, 25, 25),
    "BuildingIcon": (BUILDING, 24, 29),
    "MoreIcon": MORE,
    "EditAcceptIconTemplate": (EDIT_ACCEPT, 22, 22),
    "EditCancelIconTemplate": (EDIT_CANCEL, 22, 22),
    "ShowAllTemplate": (scaled(VISIBLE, 1.5), 24, 24),
    "HideAllTemplate": (scaled(slashed(VISIBLE), 1.5), 24, 24),
    "HidePinsIcon": (scaled(slashed(PINNED), 1.5), 24, 24),
    "ResetObjectIcon": (scaled(RESET_ARROW, 1.5), 24, 24),
    "ResetHighlightColorsIcon": (scaled(RESET_ARROW + [lambda x, y: disc(8.0, 9.6, 1.9)(x, y)], 1.5), 24, 24),
    "MoreTemplate": MORE,
    "SearchTemplate": (scaled(SEARCH, 1.5), 24, 24),
    "CollapseIcon": (scaled(COLLAPSE, 1.5), 24, 24),
    "MaleIcon": (scaled(MALE, 1.5), 24, 24),
    "FemaleIcon": (scaled(FEMALE, 1.5), 24, 24),
    "DatasetIcon": (scaled(DATASET, 1.5), 24, 24),
    "BrainIcon": (scaled(BRAIN, 1.5), 24, 24),
    # On the default-colour swatch: no colour, a circle struck through.
    "HighlightColorPanelDefaultIcon": (scaled(slashed(arc(8.0, 8.0, 5.0, 0, 360, 0.8, steps=24)), 1.5), 24, 24),
    # The colours button: a white drop whose grey inside takes the highlight
    # colour, and the drop struck through for no colour.
    "HighlightColorIcon": ("layers", [(scaled(DROP_OUTLINE, 1.5), WHITE), (scaled(DROP_INSIDE, 1.5), GREY)], 24, 24),
    "HighlightDefaultColorIcon": ("layers", [(scaled(slashed(DROP_OUTLINE), 1.5), WHITE)], 24, 24),
    "PinStructureNameIcon": (PIN_STRUCTURE_NAME, 20, 20),
    "PinNumberIcon": (PIN_NUMBER, 20, 20),
    "PinStructureClearIcon": (PIN_STRUCTURE_CLEAR, 20, 20),
    "AnatomyStructureIcon": ANATOMY_STRUCTURE,
    # The pin options popup's buttons, 40 x 40.
    "HidePinsIcon40": (scaled(slashed(PINNED), 2.5), 40, 40),
    "HidePinLabelsIcon40": (scaled(slashed(PIN_LABEL), 2.5), 40, 40),
    "ShowPinLabelsIcon40": (scaled(PIN_LABEL, 2.5), 40, 40),
    "PinStructureNameIcon40": (scaled(PIN_STRUCTURE_NAME, 2.0), 40, 40),
    "PinNumberIcon40": (scaled(PIN_NUMBER, 2.0), 40, 40),
    "IndexTemplate": (scaled(INDEX, 2.0), 32, 32),
    "RegionsTemplate": (scaled(REGIONS, 2.0), 32, 32),
    "SystemsTemplate": (scaled(SYSTEMS, 2.0), 32, 32),
    "ProsectionsTemplate": (scaled(PROSECTIONS, 2.0), 32, 32),
    "BackMediumTemplate": (scaled(BACK, 1.5), 24, 24),
    "ShowPinsIcon": (scaled(PINNED, 1.5), 24, 24),
    "ShowPinLabelsIcon": (scaled(LABEL, 1.5), 24, 24),
    "HidePinLabelsIcon": (scaled(slashed(LABEL), 1.5), 24, 24),
    "BookmarksIcon": (scaled(BOOKMARK, 1.5), 24, 24),
    "ReplaceFavoriteIconTemplate": (CAMERA, 44, 28),
    "CheckedIcon": ("layers", CHECKED, 22, 22),
    "UncheckedIcon": ("layers", UNCHECKED, 22, 22),
    # The grip of a bookmark row, drawn larger than the tables' own.
    "DragHandleTemplate": (scaled(DRAG_HANDLE, 1.5), 24, 24),
    # The bookmarks popup's header.
    "AddFavoriteTemplate": (scaled(ADD_FAVORITE, 1.5), 24, 24),
    "AddBookmarkFolderTemplate": (scaled(ADD_FOLDER, 1.5), 24, 24),
    "HomeMediumTemplate": (scaled(HOME, 1.5), 24, 24),
    # Beside the title of a folder that a configured pack locks.
    "BuildingTemplate": (BUILDING, 24, 29),
    # The toolbar, 24 x 24 each.
    "MoveTemplate": (TOOL_MOVE, 24, 24),
    "RotateTemplate": (TOOL_ROTATE, 24, 24),
    "DissectTemplate": (TOOL_DISSECT, 24, 24),
    "HighlightTemplate": (TOOL_HIGHLIGHT, 24, 24),
    "PinnedTemplate": (TOOL_PIN, 24, 24),
    "SkinOpacityTemplate": (SKIN_OPACITY, 24, 24),
    "PlanesTemplate": (PLANES, 24, 24),
    "BookmarksTemplate": (TOOLBAR_BOOKMARK, 24, 24),
    "DevelopTemplate": (GEAR, 24, 24),
    "ClassroomsTemplate": (GLOBE, 24, 24),
    "LeftViewTemplate": (LEFT_VIEW, 24, 24),
    "CenterViewTemplate": (CENTER_VIEW, 24, 24),
    "RightViewTemplate": (RIGHT_VIEW, 24, 24),
    # The tool-options button with nothing to offer keeps its place.
    "EmptyToolsOptionsToolbar": ([], 24, 24),
    "PinToolOptionsToolbar": (PIN_OPTIONS, 24, 24),
    "CameraToolsOptionsToolbar": (CAMERA_OPTIONS, 24, 24),
    # The highlight colour: a white drop whose grey inside takes the colour,
    # and the drop struck through for no colour.
    "HighlightColorToolbar": ("layers", [(HIGHLIGHT_DROP_OUTLINE, WHITE), (HIGHLIGHT_DROP_INSIDE, GREY)], 24, 24),
    "HighlightDefaultColorToolbar": ("layers", [(HIGHLIGHT_DROP_SLASHED, WHITE)], 24, 24),
    "BackTemplate": BACK,
    "ForwardTemplate": FORWARD,
    "RefreshTemplate": REFRESH,
    "HomeTemplate": HOME,
    "ColorSquareMenu": ("layers", COLOR_SQUARE, 16, 16),
    "ColorSquareDefaultMenu": ("layers", COLOR_SQUARE_DEFAULT, 16, 16),
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    for name, picture in PICTURES.items():
        if isinstance(picture, tuple) and picture[0] == "layers":
            _, layers, width, height = picture
            draw = lambda density: render_layers(layers, width, height, density)
        else:
            shapes, width, height = picture if isinstance(picture, tuple) else (picture, 16, 16)
            draw = lambda density: render(shapes, width, height, density)
        write_png(os.path.join(folder, name + ".png"), draw(1))
        write_png(os.path.join(folder, name + "-2x.png"), draw(2))


if __name__ == "__main__":
    main()
