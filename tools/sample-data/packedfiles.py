"""Writes "ZEM_PackedFile" containers: the magic, the entry count, a
directory of (name, offset, size) and the entries' bytes one after another,
every integer little-endian; offsets count from the container's first byte.

    14 bytes  "ZEM_PackedFile"
     4 bytes  number of entries
    per entry: 2 bytes name length, the UTF-8 name, 8 bytes offset, 8 bytes size
    then the entries' bytes in directory order
"""
import struct

MAGIC = b"ZEM_PackedFile"


def packed_bytes(entries):
    """The container of [(name, bytes)], in the order given."""
    names = [name.encode("utf-8") for name, _ in entries]
    directory_size = len(MAGIC) + 4 + sum(2 + len(name) + 16 for name in names)
    directory = [MAGIC, struct.pack("<I", len(entries))]
    offset = directory_size
    for name, (_, data) in zip(names, entries):
        directory.append(struct.pack("<H", len(name)) + name + struct.pack("<QQ", offset, len(data)))
        offset += len(data)
    return b"".join(directory + [data for _, data in entries])
