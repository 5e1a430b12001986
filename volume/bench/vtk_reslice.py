#!/usr/bin/python3
"""The peer of the slice benchmark: VTK's vtkImageReslice cutting the same
512^3 benchmark volume (bench-t1.u8 of the full sample set) into 512 x 512
slices, on the same planes as cSliceImageGeneratorBench, as 16-bit voxels
(the copy our benchmark samples) and as the 8-bit original.

Prints one JSON object: {"int16": {case: slices per second}, "uint8": {...}},
or {"missing": reason} when VTK's Python module is not installed (the
benchmark's command, volume/bench/run-slice-benchmarks.sh, installs it).
Never part of the program or its build.

    vtk_reslice.py <folder of the full sample set> [seconds per case]
"""
import json
import math
import pathlib
import sys
import time

try:
    import numpy as np
    from vtkmodules.util import numpy_support
    from vtkmodules.vtkCommonDataModel import vtkImageData
    from vtkmodules.vtkImagingCore import vtkImageReslice
except ImportError as error:
    print(json.dumps({"missing": f"python3-vtk9 ({error})"}))
    sys.exit(0)


def axis_angle(angle, axis):
    """Rotation matrix (rows) of a turn by angle about a unit axis."""
    x, y, z = axis
    c, s = math.cos(angle), math.sin(angle)
    t = 1 - c
    return [[t * x * x + c, t * x * y - s * z, t * x * z + s * y],
            [t * x * y + s * z, t * y * y + c, t * y * z - s * x],
            [t * x * z - s * y, t * y * z + s * x, t * z * z + c]]


def product(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


# The planes of the C++ benchmark: rotations whose columns are the image's x,
# y and normal directions in the volume's frame.
PLANES = {
    "axial": ([[1, 0, 0], [0, 1, 0], [0, 0, 1]], "nearest"),
    "coronal": (axis_angle(-math.pi / 2, (1, 0, 0)), "nearest"),
    "oblique_nearest": (product(axis_angle(0.5, (1, 0, 0)), axis_angle(0.35, (0, 1, 0))), "nearest"),
    "oblique_trilinear": (product(axis_angle(0.5, (1, 0, 0)), axis_angle(0.35, (0, 1, 0))), "linear"),
}


def image_data(voxels, size, spacing):
    image = vtkImageData()
    image.SetDimensions(*size)
    image.SetSpacing(spacing, spacing, spacing)
    image.SetOrigin(0, 0, 0)
    array = numpy_support.numpy_to_vtk(voxels.reshape(-1), deep=False)
    image.GetPointData().SetScalars(array)
    return image, array


def rate(image, rotation, mode, size, spacing, seconds):
    reslice = vtkImageReslice()
    reslice.SetInputData(image)
    reslice.SetOutputDimensionality(2)
    reslice.SetOutputSpacing(spacing, spacing, spacing)
    reslice.SetOutputExtent(0, 511, 0, 511, 0, 0)
    reslice.SetOutputOrigin(-256 * spacing, -256 * spacing, 0)
    columns = [rotation[row][column] for column in range(3) for row in range(3)]
    reslice.SetResliceAxesDirectionCosines(*columns)
    if mode == "linear":
        reslice.SetInterpolationModeToLinear()
    else:
        reslice.SetInterpolationModeToNearestNeighbor()
    centre = [n * spacing / 2 for n in size]
    # Two positions a voxel apart, alternated, so that every update cuts anew.
    positions = [centre, [centre[0], centre[1], centre[2] + spacing]]
    reslice.SetResliceAxesOrigin(*positions[1])
    reslice.Update()
    count = 0
    start = time.perf_counter()
    while True:
        reslice.SetResliceAxesOrigin(*positions[count % 2])
        reslice.Update()
        count += 1
        elapsed = time.perf_counter() - start
        if elapsed >= seconds and count >= 3:
            return count / elapsed


def main():
    folder = pathlib.Path(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    geometry = json.loads((folder / "bench-t1.json").read_text())
    size = geometry["size"]
    spacing = geometry["voxelSize"][0]
    original = np.fromfile(folder / "bench-t1.u8", dtype=np.uint8)
    results = {}
    for name, voxels in (("int16", original.astype(np.int16)), ("uint8", original)):
        image, keep = image_data(voxels, size, spacing)
        results[name] = {case: rate(image, rotation, mode, size, spacing, seconds)
                         for case, (rotation, mode) in PLANES.items()}
        del keep
    print(json.dumps(results))


if __name__ == "__main__":
    main()
