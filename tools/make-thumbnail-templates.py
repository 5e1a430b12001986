#!/usr/bin/env python3
"""Writes the touch layout's bookmark thumbnail templates: for each layout a
JSON description of the rectangle each view is drawn into and a frame
picture of 640 x 360 pixels (PNG, 8-bit RGB) showing the layout's cells, dark
on light grey lines 4 pixels wide, with a stylised page in the lesson cell.
Also the picture of a prosection without a thumbnail of its own,
"defaultBookmarkThumbnail.png": a light bookmark ribbon on the dark cell
colour, of the same size.

    tools/make-thumbnail-templates.py resources/thumbnails

Standard library only. A rectangle is (x, y, width, height) with y measured
from the bottom edge of the frame, as the program reads it.
"""
import json
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 640, 360
LINE = (200, 200, 200)
CELL = (38, 38, 42)
PAGE = (236, 236, 230)
TEXT = (150, 150, 156)

# (suffix, slots) in the order of the layouts; each slot (x, y, width, height).
SLOTS = ("dissection", "axial", "coronal", "sagittal", "auxAxial", "auxCoronal", "auxSagittal")
TEMPLATES = [
    ("3d", [(4, 4, 632, 352), None, None, None, None, None, None]),
    ("3d_lesson", [(4, 4, 314, 352), None, None, None, None, None, None]),
    ("all", [(216, 4, 208, 352), (4, 242, 208, 114), (4, 4, 208, 114), (4, 122, 208, 116), None, None, None]),
    ("all_expanded", [(216, 4, 208, 352), (4, 4, 208, 352), (4, 4, 208, 352), (4, 4, 208, 352), None, None, None]),
    ("aux_all", [(322, 4, 155, 352), (163, 242, 155, 114), (163, 4, 155, 114), (163, 122, 155, 116),
                 (4, 242, 155, 114), (4, 4, 155, 114), (4, 122, 155, 116)]),
    ("aux_all_expanded", [(322, 4, 155, 352), None, (163, 4, 155, 352), (163, 4, 155, 352), None,
                          (4, 4, 155, 352), (4, 4, 155, 352)]),
    ("aux_all_expanded_axial", [(216, 4, 208, 352), (4, 4, 208, 174), None, None, (4, 182, 208, 174), None, None]),
    ("aux_mpr", [None, (322, 242, 314, 114), (322, 4, 314, 114), (322, 122, 314, 116), (4, 242, 314, 114),
                 (4, 4, 314, 114), (4, 122, 314, 116)]),
    ("aux_mpr_3d", [(428, 4, 208, 352), (216, 242, 208, 114), (216, 4, 208, 114), (216, 122, 208, 116),
                    (4, 242, 208, 114), (4, 4, 208, 114), (4, 122, 208, 116)]),
    ("aux_mpr_3d_expanded", [(428, 4, 208, 352), None, (216, 4, 208, 352), (216, 4, 208, 352), None,
                             (4, 4, 208, 352), (4, 4, 208, 352)]),
    ("aux_mpr_3d_expanded_axial", [(320, 4, 314, 352), (4, 4, 314, 176), None, None, (4, 184, 314, 176), None, None]),
    ("aux_mpr_expanded", [None, (322, 4, 314, 352), (322, 4, 314, 352), (322, 4, 314, 352), (4, 4, 314, 352),
                          (4, 4, 314, 352), (4, 4, 314, 352)]),
    ("aux_mpr_lesson", [None, (216, 242, 208, 114), (216, 4, 208, 114), (216, 122, 208, 116), (4, 242, 208, 114),
                        (4, 4, 208, 114), (4, 122, 208, 116)]),
    ("aux_mpr_lesson_expanded", [None, None, (216, 4, 208, 352), (216, 4, 208, 352), None, (4, 4, 208, 352),
                                 (4, 4, 208, 352)]),
    ("aux_mpr_lesson_expanded_axial", [None, (4, 4, 314, 176), None, None, (4, 184, 314, 176), None, None]),
    ("lesson", [None, None, None, None, None, None, None]),
    ("mpr", [None, (4, 4, 208, 352), (428, 4, 208, 352), (216, 4, 208, 352), (4, 4, 208, 352), (428, 4, 208, 352),
             (216, 4, 208, 352)]),
    ("mpr_3d", [(216, 4, 420, 352), (4, 242, 208, 114), (4, 4, 208, 114), (4, 122, 208, 116), (4, 242, 208, 114),
                (4, 4, 208, 114), (4, 122, 208, 116)]),
    ("mpr_3d_expanded", [(322, 4, 314, 352), None, (4, 4, 314, 352), (4, 4, 314, 352), None, None, None]),
    ("mpr_3d_expanded_axial", [(428, 4, 208, 352), (4, 4, 420, 352), (4, 4, 420, 352), (4, 4, 420, 352),
                               (4, 4, 420, 352), (4, 4, 420, 352), (4, 4, 420, 352)]),
    ("mpr_expanded", [None, (4, 4, 632, 352), (4, 4, 632, 352), (4, 4, 632, 352), (4, 4, 632, 352),
                      (4, 4, 632, 352), (4, 4, 632, 352)]),
    ("mpr_lesson", [None, (4, 242, 208, 114), (4, 4, 208, 114), (4, 122, 208, 116), (4, 242, 208, 114),
                    (4, 4, 208, 114), (4, 122, 208, 116)]),
    ("mpr_lesson_expanded", [None, None, (4, 4, 314, 352), (4, 4, 314, 352), None, None, None]),
    ("mpr_lesson_expanded_axial", [None, (4, 4, 420, 352), (4, 4, 420, 352), (4, 4, 420, 352), (4, 4, 420, 352),
                                   (4, 4, 420, 352), (4, 4, 420, 352)]),
]


def description(slots):
    return {name: {"x": r[0], "y": r[1], "width": r[2], "height": r[3]}
            for name, r in zip(SLOTS, slots) if r is not None}


def lesson_cell(suffix, slots):
    """The cell right of the views in the layouts that show the lesson."""
    if "lesson" not in suffix and not suffix.startswith(("all", "aux_all")):
        return None
    right = max((r[0] + r[2] for r in slots if r is not None), default=0)
    return (right + 4, 4, WIDTH - 4 - (right + 4), HEIGHT - 8)


def fill(pixels, rect, colour):
    x, y, w, h = rect
    top = HEIGHT - y - h
    for row in range(top, top + h):
        line = pixels[row]
        for column in range(x, x + w):
            line[column] = colour


def draw_page(pixels, rect):
    """A sheet with a heading and lines of text."""
    fill(pixels, rect, PAGE)
    x, y, w, h = rect
    top = HEIGHT - y - h
    margin = max(8, w // 10)
    fill(pixels, (x + margin, HEIGHT - (top + 18) - 10, max(1, w // 2), 10), TEXT)
    row = top + 42
    index = 0
    while row + 4 < top + h - margin:
        length = w - 2 * margin - (w // 4 if index % 4 == 3 else 0)
        fill(pixels, (x + margin, HEIGHT - row - 4, max(1, length), 4), TEXT)
        row += 14
        index += 1


def picture(suffix, slots):
    pixels = [[LINE] * WIDTH for _ in range(HEIGHT)]
    for rect in {r for r in slots if r is not None}:
        fill(pixels, rect, CELL)
    page = lesson_cell(suffix, slots)
    if page is not None:
        draw_page(pixels, page)
    return pixels


def default_bookmark_thumbnail():
    """A ribbon 120 wide and 200 high in the middle, its lower end cut in a V
    60 deep."""
    pixels = [[CELL] * WIDTH for _ in range(HEIGHT)]
    left, top, width, height, notch = (WIDTH - 120) // 2, (HEIGHT - 200) // 2, 120, 200, 60
    for row in range(top, top + height):
        below = row - (top + height - notch)
        for column in range(left, left + width):
            # Rows in the notch keep the cell colour within |x| < below of the middle.
            if below > 0 and abs(column - (left + width // 2)) * notch < below * (width // 2):
                continue
            pixels[row][column] = LINE
    return pixels


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in pixels)
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for suffix, slots in TEMPLATES:
        base = os.path.join(folder, "touchThumbnailTemplate-" + suffix)
        with open(base + ".json", "w", encoding="utf-8") as out:
            json.dump(description(slots), out, indent=2, sort_keys=True)
            out.write("\n")
        with open(base + ".png", "wb") as out:
            out.write(png(picture(suffix, slots)))
    with open(os.path.join(folder, "defaultBookmarkThumbnail.png"), "wb") as out:
        out.write(png(default_bookmark_thumbnail()))


if __name__ == "__main__":
    main()
