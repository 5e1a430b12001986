"""Writes "VariableBitBrickVolume" files: 16-bit labels in bricks of
variable-bit indices into a per-brick palette, after the label box table.

Brick layout (16-bit words): a header word (bits 0-11: palette entries - 1,
bits 12-15: index width code 0, 1, 3, 7 or 15 for 1, 2, 4, 8 or 16 bits),
the palette, then the indices packed most significant bit first; a brick of
one label has header 0 and no indices. Big-endian files swap every word
(and the ten header fields); the label box table is little-endian in both.
"""
import struct

import numpy as np

from colorbricks import brick_array
from typedheader import typed_header

EDGE = 16


def index_width(entries):
    """(bits per index, header code) for a palette of `entries` labels."""
    for limit, bits in ((2, 1), (4, 2), (16, 4), (256, 8)):
        if entries <= limit:
            return bits, bits - 1
    return 16, 15


def encode_brick(brick):
    palette = np.unique(brick)
    if palette.size == 1:
        return np.array([0, palette[0]], dtype=np.uint16)
    bits, code = index_width(palette.size)
    indices = np.searchsorted(palette, brick).astype(np.uint32)
    per_word = 16 // bits
    grouped = indices.reshape(-1, per_word)
    shifts = np.array([16 - bits * (slot + 1) for slot in range(per_word)], dtype=np.uint32)
    words = (grouped << shifts).sum(axis=1).astype(np.uint16)
    header = np.array([(palette.size - 1) | (code << 12)], dtype=np.uint16)
    return np.concatenate((header, palette.astype(np.uint16), words))


def label_boxes(voxels):
    """[(label, (min x, y, z), (max x, y, z))] of every non-zero label, in
    relative voxel coordinates, the maxima inclusive."""
    flat = voxels.reshape(-1)
    order = np.argsort(flat, kind="stable")
    labels = flat[order]
    depth, height, width = voxels.shape
    z, rest = np.divmod(order, height * width)
    y, x = np.divmod(rest, width)
    starts = np.nonzero(np.r_[True, labels[1:] != labels[:-1]])[0]
    boxes = []
    for position, start in enumerate(starts):
        label = int(labels[start])
        if label == 0:
            continue
        end = starts[position + 1] if position + 1 < len(starts) else len(labels)
        coordinates = (x[start:end], y[start:end], z[start:end])
        boxes.append((label, tuple(int(c.min()) for c in coordinates),
                      tuple(int(c.max()) for c in coordinates)))
    return boxes


def write_mask_volume(path, grid, little_endian=True, version=3):
    bricks, _ = brick_array(grid.voxels.astype(np.uint16), EDGE)
    words = np.concatenate([encode_brick(brick) for brick in bricks])
    with open(path, "wb") as out:
        out.write(typed_header("VariableBitBrickVolume", version, little_endian, EDGE, grid.size,
                               grid.offset, grid.voxel_size))
        if version >= 3:
            boxes = label_boxes(grid.voxels)
            out.write(struct.pack("<H", len(boxes)))
            for label, low, high in boxes:
                out.write(struct.pack("<H3I3I", label, *low, *high))
        out.write(words.astype("<u2" if little_endian else ">u2").tobytes())
