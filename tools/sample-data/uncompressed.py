"""Writes "UncompressedVolume" files: the typed header, the 32-bit voxel
kind (1: signed 16-bit), then the voxels x fastest, little-endian."""
import struct


from typedheader import typed_header

KIND_SIGNED_16 = 1


def write_uncompressed_volume(path, grid, version=3):
    with open(path, "wb") as out:
        # The brick edge field is unused by this type.
        out.write(typed_header("UncompressedVolume", version, True, 0, grid.size, grid.offset,
                               grid.voxel_size))
        out.write(struct.pack("<i", KIND_SIGNED_16))
        out.write(grid.voxels.astype("<i2").tobytes())
