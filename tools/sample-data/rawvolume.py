"""Writes the legacy raw volume: a 256-byte header without a type line, then
the voxels x fastest.

Header: marker (16-bit), data type (2: signed 16-bit), width, height, depth
and the origin offset (16-bit, unsigned); the extended part, marked by byte
255 = 0xFF, holds the byte-order flag at 128 (1: the reader swaps) and the
three voxel sizes (floats) at 129. This writer sets no swap, so every field
is little-endian; its marker is 2, since a marker that reads 1 inverts the
reader's byte order.
"""
import struct


from errors import SampleDataError

MARKER = 2
DATA_TYPE_SIGNED_16 = 2


def write_raw_volume(path, grid):
    if max(grid.size) > 0xFFFF or max(grid.offset) > 0xFFFF or min(grid.offset) < 0:
        raise SampleDataError(f"{path}: size {grid.size} or offset {grid.offset} does not fit 16 bits")
    header = bytearray(256)
    struct.pack_into("<HB3H3H", header, 0, MARKER, DATA_TYPE_SIGNED_16, *grid.size, *grid.offset)
    header[128] = 0
    struct.pack_into("<3f3H", header, 129, *(grid.voxel_size,) * 3, 0, 0, 0)
    header[255] = 0xFF
    with open(path, "wb") as out:
        out.write(bytes(header))
        out.write(grid.voxels.astype("<i2").tobytes())
