"""The probe list: voxels and world points with the value expected there,
taken from the arrays the files were written from (never read back from the
files), for the readers' and samplers' tests.

Colours are listed unquantised; each colour file states the largest change
that its quantisation made, which a comparison allows.
"""
import numpy as np

PROBES_PER_VOLUME = 300
WORLD_PROBES = 300
SEED = 27116


def _voxel_choices(rng, grid, count):
    """Relative voxels: the eight corners, then half inside the data
    (non-zero), half anywhere."""
    width, height, depth = grid.size
    chosen = [(x, y, z) for z in (0, depth - 1) for y in (0, height - 1) for x in (0, width - 1)]
    nonzero = np.argwhere(grid.voxels != 0)
    inside = rng.choice(len(nonzero), size=(count - len(chosen)) // 2, replace=False)
    chosen += [(int(v[2]), int(v[1]), int(v[0])) for v in nonzero[inside]]
    while len(chosen) < count:
        chosen.append((int(rng.integers(width)), int(rng.integers(height)), int(rng.integers(depth))))
    return chosen


def voxel_probes(rng, grid, value_of):
    return [{"voxel": list(voxel), "value": value_of(grid.voxels[voxel[2], voxel[1], voxel[0]])}
            for voxel in _voxel_choices(rng, grid, PROBES_PER_VOLUME)]


def _nearest(grid, point):
    """The relative voxel that nearest sampling takes at a world point
    (floor(p / size + 0.5) - offset), or None outside the volume."""
    voxel = [int(np.floor(point[axis] / grid.voxel_size + 0.5)) - grid.offset[axis] for axis in range(3)]
    if all(0 <= voxel[axis] < grid.size[axis] for axis in range(3)):
        return voxel
    return None


def _clear_of_rounding(grid, point):
    """Whether the point lies at least a tenth of a voxel from where nearest
    sampling changes voxel, so that float rounding cannot change the answer."""
    fractions = [(point[axis] / grid.voxel_size) % 1.0 for axis in range(3)]
    return all(abs(fraction - 0.5) > 0.1 for fraction in fractions)


def world_probes(rng, colour, labels):
    """Points inside the labelled region and anywhere in the colour volume,
    with the grey and the label that nearest sampling finds there."""
    points = []
    labelled = np.argwhere(labels.voxels != 0)
    attempts = 0
    while len(points) < WORLD_PROBES and attempts < WORLD_PROBES * 100:
        attempts += 1
        if len(points) % 2 == 0:
            z, y, x = labelled[rng.integers(len(labelled))]
            centre = [(x + labels.offset[0]) * labels.voxel_size, (y + labels.offset[1]) * labels.voxel_size,
                      (z + labels.offset[2]) * labels.voxel_size]
            point = [c + rng.uniform(-0.4, 0.4) * labels.voxel_size for c in centre]
        else:
            point = [(colour.offset[axis] + rng.uniform(0, colour.size[axis])) * colour.voxel_size
                     for axis in range(3)]
        point = [round(float(value), 3) for value in point]
        if not (_clear_of_rounding(colour, point) and _clear_of_rounding(labels, point)):
            continue
        grey_voxel = _nearest(colour, point)
        label_voxel = _nearest(labels, point)
        grey = int(colour.voxels[grey_voxel[2], grey_voxel[1], grey_voxel[0]]) if grey_voxel else 0
        label = int(labels.voxels[label_voxel[2], label_voxel[1], label_voxel[0]]) if label_voxel else 0
        points.append({"point": point, "color": [grey] * 3, "label": label})
    return points


def make_rng():
    return np.random.default_rng(SEED)
