"""Writes NRRD: a standard header ended by its blank line, then gzip data.

The space directions and origin state the world frame itself (+X left,
+Y anterior, +Z inferior), which is no standard NRRD space name, so the
header gives only "space dimension". The gzip member carries no time stamp,
so the same voxels always give the same bytes.
"""
import gzip


def _number(value):
    return repr(float(value)) if value != int(value) else str(int(value))


def _vector(values):
    return "(" + ",".join(_number(value) for value in values) + ")"


def write_nrrd_volume(path, grid, description):
    size = grid.size
    step = grid.voxel_size
    directions = [[step if row == column else 0 for column in range(3)] for row in range(3)]
    origin = [offset * step for offset in grid.offset]
    header = "\n".join([
        "NRRD0004",
        f"# {description}",
        "type: short",
        "dimension: 3",
        "space dimension: 3",
        f"sizes: {size[0]} {size[1]} {size[2]}",
        "space directions: " + " ".join(_vector(direction) for direction in directions),
        f"space origin: {_vector(origin)}",
        "kinds: domain domain domain",
        "endian: little",
        "encoding: gzip",
        "", ""])
    with open(path, "wb") as out:
        out.write(header.encode("ascii"))
        out.write(gzip.compress(grid.voxels.astype("<i2").tobytes(), compresslevel=6, mtime=0))
