#!/usr/bin/python3
"""The surfaces of every region of the AAL atlas as one binary PLY mesh.

    atlas_mesh.py OUT.ply [--atlas /usr/share/mricron/templates/aal.nii.gz]

Each label of the atlas (Debian's mricron-data) becomes a closed surface of
its own made by marching cubes over the label's voxels, with vertices at the
middles of the cut edges (the labels are binary, so there is nothing to
interpolate). Regions that touch each get their own wall, as separate
models of the regions do. Positions are millimetres in the atlas's space;
vertex normals are the area-weighted means of the faces around them; every
triangle is counter-clockwise seen from outside its region.

Ambiguous cube faces always cut the inside corners apart; the choice
depends only on the face, so neighbouring cubes agree and the surfaces
close. The triangle table is worked out here rather than copied.
"""

import argparse
import gzip
import struct
import sys

import numpy as np

# Corner c of a cube sits at (c & 1, c >> 1 & 1, c >> 2 & 1).
CORNERS = [(c & 1, c >> 1 & 1, c >> 2 & 1) for c in range(8)]


def corner_index(x, y, z):
    return x | y << 1 | z << 2


# Edge e joins two corners differing along one axis; it is named by its lower
# corner and the axis, so a cube's edge maps to a grid edge.
EDGES = []
for axis in range(3):
    for c in range(8):
        if not CORNERS[c][axis]:
            EDGES.append((c, axis))
EDGE_OF = {}
for e, (c, axis) in enumerate(EDGES):
    other = c | 1 << axis
    EDGE_OF[(c, other)] = EDGE_OF[(other, c)] = e


def cube_faces():
    """The six faces, each as its four corners counter-clockwise seen from
    outside the cube."""
    faces = []
    for axis in range(3):
        u, v = (axis + 1) % 3, (axis + 2) % 3
        for side in (0, 1):
            ring = []
            for du, dv in ((0, 0), (1, 0), (1, 1), (0, 1)):
                p = [0, 0, 0]
                p[axis], p[u], p[v] = side, du, dv
                ring.append(corner_index(*p))
            # (u, v, axis) is right-handed: the ring runs counter-clockwise
            # seen from +axis, so the face at side 0 is reversed.
            faces.append(ring if side else ring[::-1])
    return faces


FACES = cube_faces()


def triangulate(case):
    """Triangles of one case as triples of cube edges, counter-clockwise seen
    from outside the inside corners."""
    inside = [bool(case >> c & 1) for c in range(8)]
    following = {}
    for ring in FACES:
        entries, exits = [], []
        for i in range(4):
            a, b = ring[i], ring[(i + 1) % 4]
            if inside[a] != inside[b]:
                (exits if inside[a] else entries).append((i, EDGE_OF[(a, b)]))
        # Each inside run along the ring, from its entry to its exit, is cut
        # off on its own by a segment from the exit back to that entry.
        for i, exit_edge in exits:
            entry = max((e for e in entries if e[0] < i), default=None, key=lambda e: e[0])
            if entry is None:
                entry = max(entries, key=lambda e: e[0])
            following[exit_edge] = entry[1]
    triangles = []
    while following:
        start, loop = next(iter(following)), []
        edge = start
        while True:
            loop.append(edge)
            edge = following.pop(edge)
            if edge == start:
                break
        for k in range(1, len(loop) - 1):
            triangles.append((loop[0], loop[k + 1], loop[k]))
    return triangles


TRIANGLES = [triangulate(case) for case in range(256)]
MAX_TRIANGLES = max(len(t) for t in TRIANGLES)
TABLE = np.full((256, MAX_TRIANGLES, 3), -1, dtype=np.int64)
for case, triangles in enumerate(TRIANGLES):
    for k, triangle in enumerate(triangles):
        TABLE[case, k] = triangle


def read_atlas(path):
    raw = gzip.open(path).read()
    dims = struct.unpack('<8h', raw[40:56])
    datatype = struct.unpack('<h', raw[70:72])[0]
    offset = int(struct.unpack('<f', raw[108:112])[0])
    srow = np.array(struct.unpack('<12f', raw[280:328]), dtype=np.float64).reshape(3, 4)
    dtypes = {2: np.uint8, 4: np.int16, 512: np.uint16}
    if dims[0] != 3 or datatype not in dtypes:
        sys.exit(f'{path}: expected a 3D label volume, got dims {dims} and data type {datatype}')
    nx, ny, nz = dims[1:4]
    count = nx * ny * nz
    labels = np.frombuffer(raw, dtype=dtypes[datatype], count=count, offset=offset)
    # NIfTI stores x fastest.
    return labels.reshape(nz, ny, nx).transpose(2, 1, 0), srow


def region_surface(mask):
    """Triangles of one binary mask (padded so that the surface closes) as
    grid-edge keys of shape (n, 3), and the padded grid's shape."""
    mask = np.pad(mask, 1)
    shape = mask.shape
    case = np.zeros(tuple(s - 1 for s in shape), dtype=np.uint8)
    for c, (x, y, z) in enumerate(CORNERS):
        case |= mask[x:shape[0] - 1 + x, y:shape[1] - 1 + y, z:shape[2] - 1 + z].astype(np.uint8) << c
    cubes = np.nonzero((case != 0) & (case != 255))
    cases = case[cubes]
    origin = np.stack(cubes, axis=1)
    per_cube = TABLE[cases]                       # (cubes, MAX_TRIANGLES, 3)
    used = per_cube[:, :, 0] >= 0
    cube_of = np.broadcast_to(np.arange(len(cases))[:, None], used.shape)[used]
    edges = per_cube[used]                        # (triangles, 3)
    edge_corner = np.array([CORNERS[c] for c, _ in EDGES], dtype=np.int64)
    edge_axis = np.array([axis for _, axis in EDGES], dtype=np.int64)
    start = origin[cube_of][:, None, :] + edge_corner[edges]
    keys = ((start[..., 0] * shape[1] + start[..., 1]) * shape[2] + start[..., 2]) * 3 + edge_axis[edges]
    return keys, shape


def atlas_mesh(labels, srow):
    positions, faces, base = [], [], 0
    for label in np.unique(labels):
        if label == 0:
            continue
        where = np.nonzero(labels == label)
        low = [int(w.min()) for w in where]
        high = [int(w.max()) + 1 for w in where]
        mask = labels[low[0]:high[0], low[1]:high[1], low[2]:high[2]] == label
        keys, shape = region_surface(mask)
        unique, index = np.unique(keys, return_inverse=True)
        axis = unique % 3
        cell = unique // 3
        z = cell % shape[2]
        y = cell // shape[2] % shape[1]
        x = cell // (shape[1] * shape[2])
        # Back from the padded crop to voxel indices, then halfway along the edge.
        voxel = np.stack([x, y, z], axis=1).astype(np.float64) - 1 + np.array(low)
        voxel[np.arange(len(axis)), axis] += 0.5
        positions.append(voxel @ srow[:, :3].T + srow[:, 3])
        faces.append(index.reshape(-1, 3) + base)
        base += len(unique)
    positions = np.concatenate(positions).astype(np.float32)
    faces = np.concatenate(faces).astype(np.int32)
    # Voxel axes of a mirrored space turn every triangle inside out.
    if np.linalg.det(srow[:, :3]) < 0:
        faces = faces[:, ::-1]
    return positions, faces


def vertex_normals(positions, faces):
    p = positions.astype(np.float64)
    weighted = np.cross(p[faces[:, 1]] - p[faces[:, 0]], p[faces[:, 2]] - p[faces[:, 0]])
    normals = np.zeros_like(p)
    for k in range(3):
        for axis in range(3):
            normals[:, axis] += np.bincount(faces[:, k], weights=weighted[:, axis], minlength=len(p))
    length = np.linalg.norm(normals, axis=1, keepdims=True)
    return (normals / np.where(length > 0, length, 1)).astype(np.float32)


def write_ply(path, positions, normals, faces):
    vertices = np.empty(len(positions), dtype=[('p', '<f4', 3), ('n', '<f4', 3)])
    vertices['p'], vertices['n'] = positions, normals
    records = np.empty(len(faces), dtype=[('count', 'u1'), ('index', '<i4', 3)])
    records['count'], records['index'] = 3, faces
    header = ('ply\nformat binary_little_endian 1.0\n'
              f'element vertex {len(positions)}\n'
              'property float x\nproperty float y\nproperty float z\n'
              'property float nx\nproperty float ny\nproperty float nz\n'
              f'element face {len(faces)}\nproperty list uchar int vertex_indices\nend_header\n')
    with open(path, 'wb') as out:
        out.write(header.encode('ascii'))
        out.write(vertices.tobytes())
        out.write(records.tobytes())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('out')
    parser.add_argument('--atlas', default='/usr/share/mricron/templates/aal.nii.gz')
    args = parser.parse_args()
    labels, srow = read_atlas(args.atlas)
    positions, faces = atlas_mesh(labels, srow)
    write_ply(args.out, positions, vertex_normals(positions, faces), faces)
    print(f'{args.out}: {len(positions)} vertices, {len(faces)} triangles')


if __name__ == '__main__':
    main()
