"""The structure models: one closed triangle mesh per atlas label, and the
skin model, in the world frame of grid.py, smooth and simplified.

A label's mesh starts as the 0.5 level of its voxels (1 inside, 0 outside)
by marching cubes within its bounding box grown by one voxel, so that the
surface always closes. Its staircase is then smoothed by Taubin's
volume-keeping smoothing, every vertex held within half a voxel of where
marching cubes put it (on the label's boundary), and the mesh simplified by
meshoptimizer's simplifier (Debian's libmeshoptimizer, through ctypes) to
within a quarter of a voxel, pinches of the surface left unsimplified, so
that the model stays closed, consistently turned and within a voxel of its
label's boundary, and two neighbours within a voxel of each other. The voxel
at relative index (i, j, k) lies at (i, j, k) + originOffset times the voxel
size, as the mask volume places it; the meshes are placed the same way.
Faces run counter-clockwise seen from outside; vertex normals are the
normalised sums of the area-weighted normals of the faces around a vertex.

Writers: the Inventor-style subset (a Separator with Coordinate3, Normal and
IndexedFaceSet, normals bound per vertex through the coordinate indices) and
Wavefront OBJ with an MTL file of one material.
"""
import ctypes
import ctypes.util
import io

import numpy as np
from scipy import ndimage, sparse, spatial
from skimage import measure

from errors import SampleDataError

# Of the T1's 0-255 greys: air and noise lie below, the scalp above.
SKIN_THRESHOLD = 30
# The smoothing, in voxels of the label's grid: how far a vertex may move
# from the boundary, and Taubin's weights and rounds.
SMOOTH_REACH = 0.5
TAUBIN_SHRINK = 0.5
TAUBIN_INFLATE = -0.53
SMOOTH_ITERATIONS = 20
# The simplifier's error bound, in voxels, and how far a simplified surface
# may lie from the boundary and the boundary from it (which the simplifier
# does not bound where a part is thin), measured against the triangles of
# the nearest centres.
SIMPLIFY_TOLERANCE = 0.25
SURFACE_REACH = 0.9
SURFACE_CANDIDATES = 8
SIMPLIFY_ROUNDS = 8
COORDINATE_DECIMALS = 4
MESHOPT_LOCK_BORDER = 1


class Mesh:
    """Vertices and normals (n x 3, world millimetres) and triangles (m x 3
    vertex indices)."""

    def __init__(self, vertices, normals, triangles):
        self.vertices = vertices
        self.normals = normals
        self.triangles = triangles

    @property
    def bounds(self):
        return self.vertices.min(axis=0), self.vertices.max(axis=0)


def _orient_outward(vertices, triangles):
    """The triangles turned so that they face outward: by the divergence
    theorem, a surface facing outward encloses a positive volume."""
    corners = vertices[triangles]
    face_normals = np.cross(corners[:, 1] - corners[:, 0], corners[:, 2] - corners[:, 0])
    if np.einsum("ij,ij->", corners[:, 0], face_normals) < 0:
        return triangles[:, ::-1].copy()
    return triangles


def _vertex_normals(vertices, triangles):
    corners = vertices[triangles]
    face_normals = np.cross(corners[:, 1] - corners[:, 0], corners[:, 2] - corners[:, 0])
    normals = np.zeros_like(vertices)
    for corner in range(3):
        np.add.at(normals, triangles[:, corner], face_normals)
    lengths = np.linalg.norm(normals, axis=1, keepdims=True)
    return normals / np.where(lengths > 0, lengths, 1.0)


def _smoothed(vertices, triangles):
    """Taubin's smoothing of the staircase (a shrink step and a slightly
    larger inflating one, so that the enclosed volume stays), every vertex
    held within SMOOTH_REACH voxels of where marching cubes put it, which is
    on the label's boundary: the surface stays within a voxel of it, and two
    neighbours that shared a vertex stay within a voxel of each other."""
    edges = np.concatenate([triangles[:, [0, 1]], triangles[:, [1, 2]], triangles[:, [2, 0]]])
    count = len(vertices)
    adjacency = sparse.coo_matrix((np.ones(len(edges)), (edges[:, 0], edges[:, 1])), shape=(count, count)).tocsr()
    adjacency = ((adjacency + adjacency.T) > 0).astype(np.float64)
    degree = np.asarray(adjacency.sum(axis=1)).reshape(-1)
    mean_of_neighbours = sparse.diags(1.0 / degree) @ adjacency
    original = vertices
    smoothed = vertices.copy()
    for _ in range(SMOOTH_ITERATIONS):
        for weight in (TAUBIN_SHRINK, TAUBIN_INFLATE):
            smoothed = smoothed + weight * (mean_of_neighbours @ smoothed - smoothed)
        moved = smoothed - original
        distance = np.linalg.norm(moved, axis=1, keepdims=True)
        smoothed = original + moved * np.minimum(1.0, SMOOTH_REACH / np.maximum(distance, 1e-12))
    return smoothed


def _directed_edges(triangles):
    return np.concatenate([triangles[:, [0, 1]], triangles[:, [1, 2]], triangles[:, [2, 0]]])


def _unpaired_vertices(triangles, count):
    """The vertices of the directed edges that occur more than once or
    without their reverse: none when the mesh is closed and consistently
    turned (every directed edge once, and its reverse once)."""
    directed = _directed_edges(triangles)
    keys = directed[:, 0] * count + directed[:, 1]
    unique, occurrences = np.unique(keys, return_counts=True)
    reverse = np.sort(directed[:, 1] * count + directed[:, 0])
    bad = (occurrences > 1) | ~np.isin(unique, reverse)
    return np.unique(np.concatenate([unique[bad] // count, unique[bad] % count]))


def _meshoptimizer():
    try:
        library = ctypes.CDLL(ctypes.util.find_library("meshoptimizer") or "libmeshoptimizer.so")
    except OSError as error:
        raise SampleDataError(f"meshoptimizer is missing ({error}): apt-get install libmeshoptimizer-dev") from error
    library.meshopt_simplifyScale.restype = ctypes.c_float
    library.meshopt_simplify.restype = ctypes.c_size_t
    return library


def _meshopt_simplify(library, positions, triangles, tolerance):
    """meshoptimizer's simplifier on the triangles, their open borders held
    in place, the surface moved at most about `tolerance` (in the positions'
    units: voxels here)."""
    if len(triangles) == 0:
        return triangles
    pointer = lambda array: array.ctypes.data_as(ctypes.c_void_p)  # noqa: E731
    indices = np.ascontiguousarray(triangles, dtype=np.uint32).reshape(-1)
    destination = np.empty_like(indices)
    stride = ctypes.c_size_t(positions.strides[0])
    scale = library.meshopt_simplifyScale(pointer(positions), ctypes.c_size_t(len(positions)), stride)
    kept = library.meshopt_simplify(pointer(destination), pointer(indices), ctypes.c_size_t(len(indices)),
                                    pointer(positions), ctypes.c_size_t(len(positions)), stride, ctypes.c_size_t(0),
                                    ctypes.c_float(tolerance / scale), ctypes.c_uint(MESHOPT_LOCK_BORDER), None)
    return destination[:kept].reshape(-1, 3).astype(np.int64)


def _segment_distances(points, starts, ends):
    along = ends - starts
    t = np.einsum("ij,ij->i", points - starts, along) / np.maximum(np.einsum("ij,ij->i", along, along), 1e-12)
    return np.linalg.norm(points - (starts + np.clip(t, 0.0, 1.0)[:, None] * along), axis=1)


def _triangle_distances(points, corners):
    """The distance of each point from its triangle (corners: n x 3 x 3)."""
    a, b, c = corners[:, 0], corners[:, 1], corners[:, 2]
    normal = np.cross(b - a, c - a)
    area = np.einsum("ij,ij->i", normal, normal)
    offset = points - a
    height = np.einsum("ij,ij->i", offset, normal) / np.sqrt(np.maximum(area, 1e-24))
    projected = points - (np.einsum("ij,ij->i", offset, normal) / np.maximum(area, 1e-24))[:, None] * normal
    inside = np.ones(len(points), dtype=bool)
    for start, end in ((a, b), (b, c), (c, a)):
        inside &= np.einsum("ij,ij->i", np.cross(end - start, projected - start), normal) >= 0
    edges = np.minimum.reduce([_segment_distances(points, a, b), _segment_distances(points, b, c),
                               _segment_distances(points, c, a)])
    return np.where(inside & (area > 0), np.abs(height), edges)


def _nearest_triangle_distances(points, corners, centres_tree):
    """The distance of each point from the nearest of the triangles whose
    centres lie nearest it (which may overstate the distance from them all)."""
    candidates = min(SURFACE_CANDIDATES, len(corners))
    _, near = centres_tree.query(points, k=candidates)
    near = near.reshape(len(points), candidates)
    distances = np.full(len(points), np.inf)
    for column in range(candidates):
        distances = np.minimum(distances, _triangle_distances(points, corners[near[:, column]]))
    return distances


def _astray_vertices(boundary, boundary_corners, boundary_tree, replaced, vertices, simplified):
    """The vertices of the simplified triangles where they stray: their
    centres or edges' middles further than SURFACE_REACH from the boundary
    (marching cubes' surface, whose vertices are the centres of the voxels'
    boundary faces), or the boundary's vertices that they replaced
    (`replaced`) further than that from them."""
    if len(simplified) == 0:
        return np.zeros(0, dtype=np.int64)
    corners = vertices[simplified]
    probes = np.concatenate([corners.mean(axis=1), 0.5 * (corners + np.roll(corners, 1, axis=1)).reshape(-1, 3)])
    owners = np.concatenate([np.arange(len(simplified)), np.repeat(np.arange(len(simplified)), 3)])
    far = _nearest_triangle_distances(probes, boundary_corners, boundary_tree) > SURFACE_REACH
    uncovered = _nearest_triangle_distances(boundary[replaced], corners, spatial.cKDTree(corners.mean(axis=1)))
    return np.unique(np.concatenate([simplified[owners[far]].reshape(-1), replaced[uncovered > SURFACE_REACH]]))


def _simplified(boundary, vertices, triangles):
    """The mesh through meshoptimizer's simplifier, and the vertices it no
    longer uses dropped; `boundary` holds where marching cubes put the
    vertices. The simplifier can pinch a surface (an edge of four triangles,
    two triangles back to back), or, for all its error bound, move it
    further than SURFACE_REACH where a part is thin; the triangles around
    such a place are then kept as they were, their border held, and the rest
    simplified again, until the mesh is closed, consistently turned and near
    its boundary (or, after SIMPLIFY_ROUNDS or when nothing would be left,
    unsimplified)."""
    library = _meshoptimizer()
    positions = np.ascontiguousarray(vertices, dtype=np.float32)
    boundary_corners = boundary[triangles]
    boundary_tree = spatial.cKDTree(boundary_corners.mean(axis=1))
    kept_as_is = np.zeros(len(triangles), dtype=bool)
    for _ in range(SIMPLIFY_ROUNDS):
        changed = _meshopt_simplify(library, positions, triangles[~kept_as_is], SIMPLIFY_TOLERANCE)
        simplified = np.concatenate([changed, triangles[kept_as_is]])
        if len(simplified) < 4:
            # Simplified away: a closed surface has at least four triangles.
            break
        held = np.zeros(len(vertices), dtype=bool)
        held[triangles[kept_as_is]] = True
        replaced = np.setdiff1d(triangles[~kept_as_is], np.flatnonzero(held))
        astray = np.concatenate([_unpaired_vertices(simplified, len(vertices)),
                                 _astray_vertices(boundary, boundary_corners, boundary_tree, replaced, vertices,
                                                  changed)])
        if len(astray) == 0:
            used, renumbered = np.unique(simplified, return_inverse=True)
            return vertices[used], renumbered.reshape(-1, 3)
        # Their neighbours in the simplified mesh, then two rings of the
        # original mesh around them.
        near = np.zeros(len(vertices), dtype=bool)
        near[astray] = True
        near[simplified[near[simplified].any(axis=1)].reshape(-1)] = True
        for _ in range(2):
            near[triangles[near[triangles].any(axis=1)].reshape(-1)] = True
        kept_as_is |= near[triangles].any(axis=1)
    return vertices, triangles


def _surface(inside, offset, voxel_size):
    """The closed, smooth surface of a boolean [z, y, x] array whose voxel
    (0, 0, 0) lies at the relative voxel `offset` (x, y, z) of a grid."""
    padded = np.pad(inside.astype(np.float32), 1)
    vertices, triangles, _, _ = measure.marching_cubes(padded, level=0.5, allow_degenerate=False)
    # Array order (z, y, x) to voxels of the grid, less the padding voxel.
    vertices = vertices[:, ::-1] - 1.0 + np.asarray(offset, dtype=np.float64)
    triangles = triangles.astype(np.int64)
    vertices, triangles = _simplified(vertices, _smoothed(vertices, triangles), triangles)
    # To the ten-thousandths of a millimetre the files write, so that the
    # bounds and pins the tool reports are those of the files.
    vertices = np.round(vertices * voxel_size, COORDINATE_DECIMALS)
    triangles = _orient_outward(vertices, triangles)
    return Mesh(vertices, _vertex_normals(vertices, triangles), triangles)


def label_meshes(labels, wanted):
    """{label: Mesh} for every label of `wanted` in the mask (a GridVolume)."""
    boxes = ndimage.find_objects(labels.voxels.astype(np.int32), max_label=max(wanted))
    meshes = {}
    for label in wanted:
        box = boxes[label - 1]
        if box is None:
            raise SampleDataError(f"the mask has no voxel of the label {label}, so it can have no model")
        inside = labels.voxels[box] == label
        start = (box[2].start + labels.offset[0], box[1].start + labels.offset[1], box[0].start + labels.offset[2])
        meshes[label] = _surface(inside, start, labels.voxel_size)
    return meshes


def skin_inside(head):
    """The head from a T1 with the scalp, the inside of the skin model: the
    largest connected part above the threshold, every axial section of it
    filled (the head is cut open at the neck, so cavities there reach the
    edge), and then every cavity left inside."""
    above = head.voxels >= SKIN_THRESHOLD
    parts, count = ndimage.label(above)
    if count == 0:
        raise SampleDataError(f"the T1 has no voxel of {SKIN_THRESHOLD} or more, so no skin model")
    sizes = np.bincount(parts.reshape(-1))
    sizes[0] = 0
    inside = parts == np.argmax(sizes)
    for section in range(inside.shape[0]):
        inside[section] = ndimage.binary_fill_holes(inside[section])
    return ndimage.binary_fill_holes(inside)


def skin_mesh(head):
    """The head's outer surface (skin_inside)."""
    return _surface(skin_inside(head), head.offset, head.voxel_size)


def _rows(array, pattern):
    text = io.StringIO()
    np.savetxt(text, array, fmt=pattern, delimiter=" ", newline=",\n")
    return text.getvalue()


def iv_text(mesh, comment):
    """The mesh as an Inventor-style text scene."""
    faces = np.column_stack((mesh.triangles, np.full(len(mesh.triangles), -1, dtype=np.int64)))
    return "".join((
        "#Inventor V2.1 ascii\n\n",
        f"# {comment}\n",
        "Separator {\n",
        "Coordinate3 { point [\n", _rows(mesh.vertices, f"%.{COORDINATE_DECIMALS}f"), "] }\n",
        "Normal { vector [\n", _rows(mesh.normals, "%.5f"), "] }\n",
        "IndexedFaceSet { coordIndex [\n", _rows(faces, "%d").replace(" ", ", "), "] }\n",
        "}\n",
    )).encode("ascii")


def obj_texts(mesh, name, colour, comment):
    """(OBJ bytes, MTL bytes) of the mesh, the MTL file named `name`.mtl with
    one material of the colour (0-255 red, green, blue)."""
    text = io.StringIO()
    text.write(f"# {comment}\nmtllib {name}.mtl\no {name}\nusemtl region\n")
    np.savetxt(text, mesh.vertices, fmt=" ".join(["v"] + [f"%.{COORDINATE_DECIMALS}f"] * 3))
    np.savetxt(text, mesh.normals, fmt="vn %.5f %.5f %.5f")
    corners = mesh.triangles + 1
    np.savetxt(text, np.repeat(corners, 2, axis=1), fmt="f %d//%d %d//%d %d//%d")
    red, green, blue = (component / 255.0 for component in colour[:3])
    material = f"newmtl region\nKa 0.2 0.2 0.2\nKd {red:.4f} {green:.4f} {blue:.4f}\nKs 0 0 0\nd 1\n"
    return text.getvalue().encode("ascii"), material.encode("ascii")
