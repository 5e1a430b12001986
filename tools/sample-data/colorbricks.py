"""Writes "Color6BitBrickVolume" files: bricks of 8 x 8 x 8 voxels, each a
palette of at most 64 colours and 6-bit indices, with the version-4
brick-index tables (slab offsets and brick ends) that streaming needs.

Brick layout: byte k (0 for one colour, else colours - 1), the palette of
k + 1 colours stored reversed (voxel bytes b0, b1, b2 are stored b2, b1, b0),
then for k > 0 the 512 indices packed 6 bits each, most significant bit
first, and one spare byte. Voxels inside a brick run x fastest, then y, then
z; bricks run x fastest, then y, then z (slabs).

The sample volumes are grey, so a colour here is one byte repeated three
times; a brick with more than 64 greys is quantised (see `quantise`).
"""
import struct

import numpy as np

from typedheader import typed_header

EDGE = 8
MAX_COLOURS = 64


def brick_array(voxels, edge):
    """[z, y, x] voxels cut into bricks: (brick count, edge^3) in brick-index
    order, zero beyond the volume's edge, and the brick counts (x, y, z)."""
    depth, height, width = voxels.shape
    counts = tuple(-(-n // edge) for n in (width, height, depth))
    padded = np.pad(voxels, ((0, counts[2] * edge - depth), (0, counts[1] * edge - height),
                             (0, counts[0] * edge - width)))
    bricks = padded.reshape(counts[2], edge, counts[1], edge, counts[0], edge).transpose(0, 2, 4, 1, 3, 5)
    return bricks.reshape(-1, edge ** 3), counts


def quantise(bricks):
    """Bricks of more than 64 greys: 0 stays 0 (it means no data) and the
    other greys of the brick fall into 63 even steps between their least and
    largest value, which cannot give 0. Returns the new bricks and the
    largest change of any voxel."""
    bricks = bricks.copy()
    present = np.zeros((bricks.shape[0], 256), dtype=bool)
    present[np.arange(bricks.shape[0])[:, None], bricks] = True
    crowded = np.nonzero(present.sum(axis=1) > MAX_COLOURS)[0]
    if crowded.size == 0:
        return bricks, 0
    values = bricks[crowded].astype(np.float64)
    nonzero = values > 0
    low = np.where(nonzero, values, 256).min(axis=1, keepdims=True)
    high = values.max(axis=1, keepdims=True)
    step = (high - low) / (MAX_COLOURS - 2)
    levels = np.rint((values - low) / step)
    quantised = np.where(nonzero, np.rint(low + levels * step), 0)
    error = int(np.abs(quantised - values).max())
    bricks[crowded] = quantised.astype(np.uint8)
    return bricks, error


def encode_bricks(bricks):
    """The encoded bytes of each brick (list, in brick order)."""
    count = bricks.shape[0]
    present = np.zeros((count, 256), dtype=bool)
    rows = np.arange(count)[:, None]
    present[rows, bricks] = True
    ranks = (np.cumsum(present, axis=1, dtype=np.int16) - 1).astype(np.uint8)
    indices = ranks[rows, bricks].reshape(count, 128, 4)
    packed = np.empty((count, 128, 3), dtype=np.uint8)
    packed[:, :, 0] = (indices[:, :, 0] << 2) | (indices[:, :, 1] >> 4)
    packed[:, :, 1] = ((indices[:, :, 1] & 15) << 4) | (indices[:, :, 2] >> 2)
    packed[:, :, 2] = ((indices[:, :, 2] & 3) << 6) | indices[:, :, 3]
    packed = packed.reshape(count, 384)
    colours = present.sum(axis=1)
    encoded = []
    spare = b"\x00"
    for brick in range(count):
        palette = np.nonzero(present[brick])[0].astype(np.uint8)
        if colours[brick] == 1:
            encoded.append(bytes((0, palette[0], palette[0], palette[0])))
        else:
            greys = np.repeat(palette, 3).tobytes()
            encoded.append(bytes((colours[brick] - 1,)) + greys + packed[brick].tobytes() + spare)
    return encoded


# Bricks handled at once: bounds the temporary index arrays of a large volume.
CHUNK = 8192


def write_color_volume(path, grid, version=4, brick_index_tables=True):
    """Writes the grey volume `grid` (uint8 voxels); returns the largest
    quantisation error."""
    bricks, counts = brick_array(grid.voxels, EDGE)
    encoded = []
    error = 0
    for first in range(0, bricks.shape[0], CHUNK):
        chunk, chunk_error = quantise(bricks[first:first + CHUNK])
        error = max(error, chunk_error)
        encoded += encode_bricks(chunk)
    size = grid.size
    with open(path, "wb") as out:
        out.write(typed_header("Color6BitBrickVolume", version, True, EDGE, size, grid.offset,
                               grid.voxel_size, brick_index_tables=brick_index_tables))
        if version >= 4 and brick_index_tables:
            per_slab = counts[0] * counts[1]
            slab_offsets = []
            ends = []
            position = 0
            for slab in range(counts[2]):
                slab_offsets.append(position)
                end = 0
                for brick in encoded[slab * per_slab:(slab + 1) * per_slab]:
                    end += len(brick)
                    ends.append(end)
                position += end
            out.write(struct.pack(f"<{len(slab_offsets)}Q", *slab_offsets))
            out.write(struct.pack(f"<{len(ends)}I", *ends))
        out.write(b"".join(encoded))
    return error
