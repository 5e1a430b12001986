"""Places the template volumes in the dataset's world frame and coarsens them.

The world frame holds the body directions of the program: +X towards the
subject's left, +Y anterior, +Z inferior, in millimetres. NIfTI scanner space
is RAS+ (+x right, +y anterior, +z superior), so world = (-x, y, -z) + SHIFT.
SHIFT moves both heads into the positive octant, so that every origin offset
is a non-negative whole number of voxels (the legacy raw format stores them
unsigned).

A volume lies at voxel (i, j, k) + originOffset times its voxel size, with the
voxel's value at that point. Coarsening by a factor f pools the blocks of f^3
voxels whose absolute coordinates start at multiples of f, so that all
levels and both volumes stay in register: the source is padded with zeros
below to the next multiple and above to a whole block.
"""
import numpy as np

from errors import SampleDataError

SHIFT_MM = 128.0
# Sign of each world axis against the scanner's RAS+ axis.
WORLD_SIGNS = (-1, 1, -1)


class GridVolume:
    """Voxels indexed [z, y, x] in the world frame, with the origin offset
    (x, y, z) in whole voxels and the voxel size in millimetres."""

    def __init__(self, voxels, offset, voxel_size):
        self.voxels = voxels
        self.offset = tuple(int(value) for value in offset)
        self.voxel_size = float(voxel_size)

    @property
    def size(self):
        return tuple(reversed(self.voxels.shape))


def to_world(nifti):
    """The NIfTI volume turned into the world frame (axes flipped in memory
    where the frame runs against the file's order)."""
    voxels = nifti.voxels
    offset = []
    for axis in range(3):
        spacing = nifti.spacing[axis]
        count = nifti.size[axis]
        sign = WORLD_SIGNS[axis] * nifti.signs[axis]
        array_axis = 2 - axis
        if sign < 0:
            voxels = np.flip(voxels, axis=array_axis)
            first_mm = WORLD_SIGNS[axis] * (nifti.origin[axis] + nifti.signs[axis] * spacing * (count - 1))
        else:
            first_mm = WORLD_SIGNS[axis] * nifti.origin[axis]
        whole = (first_mm + SHIFT_MM) / spacing
        if abs(whole - round(whole)) > 1e-4:
            raise SampleDataError(
                f"{nifti.path}: the first voxel lies {first_mm} mm along axis {axis}, "
                f"expected a whole number of {spacing} mm voxels from the frame's origin")
        offset.append(int(round(whole)))
    return GridVolume(np.ascontiguousarray(voxels), offset, nifti.spacing[0])


def _blocks(volume, factor):
    """The volume padded to whole blocks of `factor` aligned to absolute
    multiples of it: (blocks [nz, ny, nx, f^3] in z, y, x order inside a
    block, the coarse origin offset)."""
    pads = []
    coarse_offset = []
    coarse_size = []
    for axis in range(3):
        offset = volume.offset[axis]
        count = volume.size[axis]
        first = offset // factor
        below = offset - first * factor
        blocks = -(-(below + count) // factor)
        above = blocks * factor - below - count
        pads.append((below, above))
        coarse_offset.append(first)
        coarse_size.append(blocks)
    padded = np.pad(volume.voxels, (pads[2], pads[1], pads[0]))
    nx, ny, nz = coarse_size
    blocks = padded.reshape(nz, factor, ny, factor, nx, factor).transpose(0, 2, 4, 1, 3, 5)
    return blocks.reshape(nz, ny, nx, factor ** 3), coarse_offset


def mean_pool(volume, factor):
    """Intensities averaged over each block (rounded half up)."""
    if factor == 1:
        return volume
    blocks, offset = _blocks(volume, factor)
    count = factor ** 3
    sums = blocks.sum(axis=3, dtype=np.uint32)
    means = ((sums + count // 2) // count).astype(volume.voxels.dtype)
    return GridVolume(means, offset, volume.voxel_size * factor)


def label_pool(volume, factor, labels):
    """The most frequent label of each block (the smaller on a tie). A label
    that no block keeps then takes the block where it has the most voxels,
    unless that would lose the label standing there; every label of
    `labels` present in the source must survive, else it is an error."""
    if factor == 1:
        return volume
    blocks, offset = _blocks(volume, factor)
    shape = blocks.shape[:3]
    flat = np.sort(blocks.reshape(-1, blocks.shape[3]), axis=1)
    width = flat.shape[1]
    starts = np.zeros(flat.shape, dtype=np.int32)
    changes = np.ones(flat.shape, dtype=bool)
    changes[:, 1:] = flat[:, 1:] != flat[:, :-1]
    starts[changes] = np.nonzero(changes)[1]
    starts = np.maximum.accumulate(starts, axis=1)
    runs = np.arange(width, dtype=np.int32)[None, :] - starts + 1
    modes = flat[np.arange(flat.shape[0]), np.argmax(runs, axis=1)]

    present = set(int(value) for value in np.unique(volume.voxels)) & set(labels)
    all_blocks = blocks.reshape(-1, blocks.shape[3])
    for _ in range(len(labels) + 1):
        kept = set(int(value) for value in np.unique(modes))
        lost = sorted(present - kept)
        if not lost:
            break
        counts = np.bincount(modes, minlength=max(labels) + 1)
        for label in lost:
            per_block = (all_blocks == label).sum(axis=1)
            order = np.argsort(-per_block, kind="stable")
            for block in order:
                if per_block[block] == 0:
                    break
                standing = modes[block]
                if standing == 0 or counts[standing] > 1 or standing not in present:
                    counts[standing] -= 1
                    modes[block] = label
                    counts[label] += 1
                    break
    missing = sorted(present - set(int(value) for value in np.unique(modes)))
    if missing:
        raise SampleDataError(f"pooling by {factor} lost the labels {missing}")
    return GridVolume(modes.reshape(shape), offset, volume.voxel_size * factor)
