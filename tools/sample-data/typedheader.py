"""The header of the typed volume files: a type line, the version byte, the
fixed block of ten 32-bit fields in the order the version byte flags, and
from version 3 on the orientation block and the 2,000-byte reserved block
(from version 4 its first byte says whether brick-index tables follow)."""
import struct

# With these axes the program's image transform is the identity: voxel times
# voxel size is the world position, as the sample set's frame wants.
DEFAULT_AXES = ((1.0, 0.0, 0.0), (0.0, -1.0, 0.0), (0.0, 0.0, -1.0))


def version_byte(version, little_endian):
    if version == 1:
        return 0xFF if little_endian else 0x00
    return (version | 0x80) if little_endian else version


def typed_header(type_name, version, little_endian, brick_edge, size, offset, voxel_size,
                 brick_index_tables=False, axes=DEFAULT_AXES):
    order = "<" if little_endian else ">"
    header = bytearray(type_name.encode("utf-8") + b"\n")
    header.append(version_byte(version, little_endian))
    header += struct.pack(order + "I3I3i3f", brick_edge, *size, *offset, *(voxel_size,) * 3)
    if version >= 3:
        # The orientation vectors are little-endian whatever the version byte says.
        header += struct.pack("<12f", *axes[0], *axes[1], *axes[2], 0.0, 0.0, 0.0)
        reserved = bytearray(2000)
        if version >= 4 and brick_index_tables:
            reserved[0] = 1
        header += reserved
    return bytes(header)
