"""Reads the gzip-compressed NIfTI-1 volumes of the templates package.

Only what the sample set needs: a single-file ("n+1") image of 8-bit voxels on
an axis-aligned grid, its size, spacing and the world position of its first
voxel. Anything else is refused with a message that names the file and what
was expected, so that a changed package never yields a silently wrong set.
"""
import gzip
import struct

import numpy as np

from errors import SampleDataError

# NIfTI-1 datatype codes that the sample set reads.
DATATYPE_UINT8 = 2


class NiftiVolume:
    """Voxels indexed [z, y, x] (x fastest in memory, as in the file), the
    spacing in millimetres and the scanner-space position of voxel (0, 0, 0)
    and the sign of each axis in that space (RAS+)."""

    def __init__(self, path, voxels, spacing, origin, signs):
        self.path = path
        self.voxels = voxels
        self.spacing = spacing
        self.origin = origin
        self.signs = signs

    @property
    def size(self):
        """(x, y, z) voxel counts."""
        return tuple(reversed(self.voxels.shape))


def read_nifti(path, expected_size, expected_spacing, expected_datatype=DATATYPE_UINT8):
    """Reads `path` and checks it against the expected size (x, y, z), the
    expected isotropic spacing and the datatype code."""
    try:
        with gzip.open(path, "rb") as stream:
            data = stream.read()
    except FileNotFoundError:
        raise SampleDataError(f"{path}: file not found (expected a gzip-compressed NIfTI-1 volume)")
    except (OSError, EOFError) as error:
        raise SampleDataError(f"{path}: not a readable gzip file ({error})")
    if len(data) < 352:
        raise SampleDataError(f"{path}: {len(data)} bytes, expected a NIfTI-1 header of 348 bytes and data")
    order = "<" if struct.unpack("<i", data[0:4])[0] == 348 else ">"
    if struct.unpack(order + "i", data[0:4])[0] != 348 or data[344:348] != b"n+1\x00":
        raise SampleDataError(f"{path}: expected a single-file NIfTI-1 header ('n+1')")
    dims = struct.unpack(order + "8h", data[40:56])
    datatype = struct.unpack(order + "h", data[70:72])[0]
    pixdim = struct.unpack(order + "8f", data[76:108])
    vox_offset = int(struct.unpack(order + "f", data[108:112])[0])
    slope, intercept = struct.unpack(order + "2f", data[112:120])
    qform_code, sform_code = struct.unpack(order + "2h", data[252:256])
    srow = struct.unpack(order + "12f", data[280:328])

    size = tuple(dims[1:4])
    if dims[0] != 3 or size != tuple(expected_size):
        raise SampleDataError(
            f"{path}: shape {'x'.join(map(str, dims[1:1 + max(dims[0], 0)]))}, expected "
            f"{'x'.join(map(str, expected_size))}")
    if datatype != expected_datatype:
        raise SampleDataError(f"{path}: NIfTI datatype {datatype}, expected {expected_datatype} (8-bit unsigned)")
    if slope not in (0.0, 1.0) or intercept != 0.0:
        raise SampleDataError(f"{path}: scaled voxels (slope {slope}, intercept {intercept}), expected none")

    if sform_code > 0:
        matrix = [srow[0:4], srow[4:8], srow[8:12]]
    elif qform_code > 0:
        quatern = struct.unpack(order + "6f", data[256:280])
        if any(quatern[0:3]):
            raise SampleDataError(f"{path}: rotated grid, expected an axis-aligned one")
        matrix = [[pixdim[1], 0, 0, quatern[3]], [0, pixdim[2], 0, quatern[4]], [0, 0, pixdim[3], quatern[5]]]
    else:
        raise SampleDataError(f"{path}: no sform or qform, expected a placed grid")
    for row in range(3):
        for column in range(3):
            if row != column and matrix[row][column] != 0:
                raise SampleDataError(f"{path}: rotated grid, expected an axis-aligned one")
    spacing = tuple(abs(matrix[axis][axis]) for axis in range(3))
    if any(abs(value - expected_spacing) > 1e-6 for value in spacing):
        raise SampleDataError(f"{path}: voxel size {spacing}, expected {expected_spacing} mm")
    signs = tuple(1 if matrix[axis][axis] > 0 else -1 for axis in range(3))
    origin = tuple(float(matrix[axis][3]) for axis in range(3))

    count = size[0] * size[1] * size[2]
    if vox_offset < 348 or len(data) < vox_offset + count:
        raise SampleDataError(f"{path}: {len(data) - vox_offset} bytes of voxels, expected {count}")
    voxels = np.frombuffer(data, dtype=np.uint8, count=count, offset=vox_offset)
    voxels = voxels.reshape(size[2], size[1], size[0])
    return NiftiVolume(path, voxels, spacing, origin, signs)


def read_label_names(path):
    """{label: name} from the atlas's text file ("1 Precentral_L 2001")."""
    try:
        lines = open(path, encoding="utf-8").read().splitlines()
    except FileNotFoundError:
        raise SampleDataError(f"{path}: file not found (expected the atlas's label list)")
    names = {}
    for number, line in enumerate(lines, 1):
        fields = line.split()
        if not fields:
            continue
        if len(fields) < 2 or not fields[0].isdigit():
            raise SampleDataError(f"{path}:{number}: expected '<label> <name> ...'")
        names[int(fields[0])] = fields[1]
    return names
