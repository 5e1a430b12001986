"""The dataset thumbnail: the T1's middle axial slice as an 8-bit grey PNG,
anterior at the top and the subject's left on the right, as radiologists
look at it."""
import struct
import zlib

import numpy as np


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_bytes(grey):
    """A [rows, columns] uint8 array as PNG."""
    height, width = grey.shape
    rows = np.column_stack((np.zeros(height, dtype=np.uint8), grey)).tobytes()
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(rows, 9))
            + _chunk(b"IEND", b""))


def middle_axial_slice(t1):
    """The slice at the middle z of a GridVolume ([z, y, x] voxels; +X left,
    +Y anterior): rows from anterior to posterior, columns from right to
    left."""
    axial = t1.voxels[t1.voxels.shape[0] // 2]
    return np.ascontiguousarray(axial[::-1, :].astype(np.uint8))
