"""The structure models: one closed triangle mesh per atlas label, and the
skin model, by marching cubes, in the world frame of grid.py.

A label's mesh is the 0.5 level of its voxels (1 inside, 0 outside) within
its bounding box grown by one voxel, so that the surface always closes. The
voxel at relative index (i, j, k) lies at (i, j, k) + originOffset times the
voxel size, as the mask volume places it; the meshes are placed the same way.
Faces run counter-clockwise seen from outside; vertex normals are the
normalised sums of the area-weighted normals of the faces around a vertex.

Writers: the Inventor-style subset (a Separator with Coordinate3, Normal and
IndexedFaceSet, normals bound per vertex through the coordinate indices) and
Wavefront OBJ with an MTL file of one material.
"""
import io

import numpy as np
from scipy import ndimage
from skimage import measure

from errors import SampleDataError

# Of the T1's 0-255 greys: air and noise lie below, the scalp above.
SKIN_THRESHOLD = 30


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


def _surface(inside, offset, voxel_size):
    """The closed surface of a boolean [z, y, x] array whose voxel (0, 0, 0)
    lies at the relative voxel `offset` (x, y, z) of a grid."""
    padded = np.pad(inside.astype(np.float32), 1)
    vertices, triangles, _, _ = measure.marching_cubes(padded, level=0.5, allow_degenerate=False)
    # Array order (z, y, x) to world (x, y, z), less the padding voxel.
    vertices = (vertices[:, ::-1] - 1.0 + np.asarray(offset, dtype=np.float64)) * voxel_size
    triangles = triangles.astype(np.int64)
    corners = vertices[triangles]
    face_normals = np.cross(corners[:, 1] - corners[:, 0], corners[:, 2] - corners[:, 0])
    # The divergence theorem: a surface facing outward encloses a positive volume.
    if np.einsum("ij,ij->", corners[:, 0], face_normals) < 0:
        triangles = triangles[:, ::-1].copy()
        face_normals = -face_normals
    normals = np.zeros_like(vertices)
    for corner in range(3):
        np.add.at(normals, triangles[:, corner], face_normals)
    lengths = np.linalg.norm(normals, axis=1, keepdims=True)
    normals = normals / np.where(lengths > 0, lengths, 1.0)
    return Mesh(vertices, normals, triangles)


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


def skin_mesh(head):
    """The head's outer surface from a T1 with the scalp: the largest
    connected part above the threshold, every axial section of it filled
    (the head is cut open at the neck, so cavities there reach the edge), and
    then every cavity left inside."""
    above = head.voxels >= SKIN_THRESHOLD
    parts, count = ndimage.label(above)
    if count == 0:
        raise SampleDataError(f"the T1 has no voxel of {SKIN_THRESHOLD} or more, so no skin model")
    sizes = np.bincount(parts.reshape(-1))
    sizes[0] = 0
    inside = parts == np.argmax(sizes)
    for section in range(inside.shape[0]):
        inside[section] = ndimage.binary_fill_holes(inside[section])
    return _surface(ndimage.binary_fill_holes(inside), head.offset, head.voxel_size)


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
        "Coordinate3 { point [\n", _rows(mesh.vertices, "%.6g"), "] }\n",
        "Normal { vector [\n", _rows(mesh.normals, "%.5f"), "] }\n",
        "IndexedFaceSet { coordIndex [\n", _rows(faces, "%d").replace(" ", ", "), "] }\n",
        "}\n",
    )).encode("ascii")


def obj_texts(mesh, name, colour, comment):
    """(OBJ bytes, MTL bytes) of the mesh, the MTL file named `name`.mtl with
    one material of the colour (0-255 red, green, blue)."""
    text = io.StringIO()
    text.write(f"# {comment}\nmtllib {name}.mtl\no {name}\nusemtl region\n")
    np.savetxt(text, mesh.vertices, fmt="v %.6g %.6g %.6g")
    np.savetxt(text, mesh.normals, fmt="vn %.5f %.5f %.5f")
    corners = mesh.triangles + 1
    np.savetxt(text, np.repeat(corners, 2, axis=1), fmt="f %d//%d %d//%d %d//%d")
    red, green, blue = (component / 255.0 for component in colour[:3])
    material = f"newmtl region\nKa 0.2 0.2 0.2\nKd {red:.4f} {green:.4f} {blue:.4f}\nKs 0 0 0\nd 1\n"
    return text.getvalue().encode("ascii"), material.encode("ascii")
