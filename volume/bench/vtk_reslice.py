#!/usr/bin/python3
"""The peer of the slice benchmark: VTK's vtkImageReslice cutting the same
512^3 benchmark volume (bench-t1.u8 of the full sample set, widened to signed
16-bit as the C++ benchmark samples it) into 512 x 512 slices, on the same
planes as cSliceImageGeneratorBench.

One measurement a call, so that the C++ benchmark can interleave VTK's rounds
with its own in one run: one case at a thread count (0: VTK's default), for
about the given seconds, back to back or one request every pace milliseconds
(a dragged plane). Prints one JSON object, or writes it to the result file
when one is given: {"wall_s": seconds a slice,
"cpu_s": processor seconds a slice over all threads, "slices": count}, or
{"missing": reason} when VTK's Python module is not installed (the
benchmark's command, volume/bench/run-slice-benchmarks.sh, installs it).
Never part of the program or its build.

    vtk_reslice.py <folder of the full sample set> <case> <threads> [seconds] [pace ms] [result file]
"""
import json
import math
import pathlib
import sys
import time


def emit(result):
    text = json.dumps(result)
    if len(sys.argv) > 6:
        pathlib.Path(sys.argv[6]).write_text(text)
    else:
        print(text)


try:
    import numpy as np
    from vtkmodules.util import numpy_support
    from vtkmodules.vtkCommonCore import vtkSMPTools
    from vtkmodules.vtkCommonDataModel import vtkImageData
    from vtkmodules.vtkImagingCore import vtkImageReslice
except ImportError as error:
    emit({"missing": f"python3-vtk9 ({error})"})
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


OBLIQUE = product(axis_angle(0.5, (1, 0, 0)), axis_angle(0.35, (0, 1, 0)))
# The planes of the C++ benchmark: rotations whose columns are the image's x,
# y and normal directions in the volume's frame.
PLANES = {
    "axial": ([[1, 0, 0], [0, 1, 0], [0, 0, 1]], "nearest"),
    "coronal": (axis_angle(-math.pi / 2, (1, 0, 0)), "nearest"),
    # Image x along the volume's y, image y along its z.
    "sagittal": ([[0, 0, 1], [1, 0, 0], [0, 1, 0]], "nearest"),
    "oblique_nearest": (OBLIQUE, "nearest"),
    "oblique_trilinear": (OBLIQUE, "linear"),
}


def image_data(voxels, size, spacing):
    image = vtkImageData()
    image.SetDimensions(*size)
    image.SetSpacing(spacing, spacing, spacing)
    image.SetOrigin(0, 0, 0)
    array = numpy_support.numpy_to_vtk(voxels.reshape(-1), deep=False)
    image.GetPointData().SetScalars(array)
    return image, array


def measure(image, rotation, mode, size, spacing, seconds, pace):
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
    normal = [rotation[row][2] * spacing for row in range(3)]
    # Two positions a voxel apart along the normal, alternated, so that every
    # update cuts anew.
    positions = [centre, [c + n for c, n in zip(centre, normal)]]
    reslice.SetResliceAxesOrigin(*positions[1])
    reslice.Update()
    count = 0
    busy = 0.0
    start = time.perf_counter()
    cpu = time.process_time()
    while True:
        began = time.perf_counter()
        reslice.SetResliceAxesOrigin(*positions[count % 2])
        reslice.Update()
        count += 1
        ended = time.perf_counter()
        busy += ended - began
        if ended - start >= seconds and count >= 3:
            break
        if pace > 0:
            time.sleep(max(0.0, began + pace / 1000.0 - time.perf_counter()))
    return {"wall_s": busy / count, "cpu_s": (time.process_time() - cpu) / count, "slices": count}


def main():
    folder = pathlib.Path(sys.argv[1])
    case = sys.argv[2]
    threads = int(sys.argv[3])
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 0.5
    pace = float(sys.argv[5]) if len(sys.argv) > 5 else 0.0
    if case not in PLANES:
        emit({"missing": f"no case {case}"})
        return
    # VTK's threads here are its SMP back end's; 0 leaves its default, all cores.
    vtkSMPTools.Initialize(threads)
    geometry = json.loads((folder / "bench-t1.json").read_text())
    size = geometry["size"]
    spacing = geometry["voxelSize"][0]
    voxels = np.fromfile(folder / "bench-t1.u8", dtype=np.uint8).astype(np.int16)
    image, keep = image_data(voxels, size, spacing)
    rotation, mode = PLANES[case]
    emit(measure(image, rotation, mode, size, spacing, seconds, pace))
    del keep


if __name__ == "__main__":
    main()
