#!/usr/bin/python3
"""The peer of the program's plane drag: VTK's vtkImageReslice cutting the
volume that the program's coronal view shows (the Colin27 T1 of Debian's
mricron-data, ch2better.nii.gz, 301 x 370 x 316 voxels of 0.5 mm, widened to
signed 16-bit as the program samples it) into coronal slices of the view's
size in pixels, the whole head fitted into the slice, nearest-neighbour as a
dragged plane is first shown, one voxel further along the plane's normal at
each update, back and forth, back to back for the given seconds with VTK's
default threads. Prints one JSON object: {"slices_per_s": rate,
"slices": count}, or {"missing": reason} when VTK's Python module is not
installed. Never part of the program or its build.

    vtk_coronal_reslice.py <NIfTI volume> <width> <height> [seconds]
"""
import gzip
import json
import struct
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

# NIfTI-1 data types: uint8, int16, int32, float32.
TYPES = {2: np.uint8, 4: np.int16, 8: np.int32, 16: np.float32}


def read_nifti(path):
    """The voxels (x fastest) as signed 16-bit, the size and the voxel edges."""
    with gzip.open(path, "rb") as stored:
        data = stored.read()
    dims = struct.unpack_from("<8h", data, 40)
    datatype = struct.unpack_from("<h", data, 70)[0]
    edges = struct.unpack_from("<8f", data, 76)[1:4]
    offset = int(struct.unpack_from("<f", data, 108)[0])
    size = dims[1:4]
    count = size[0] * size[1] * size[2]
    voxels = np.frombuffer(data, dtype=TYPES[datatype], count=count, offset=offset).astype(np.int16)
    return voxels, size, edges


def main():
    path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 5.0
    voxels, size, edges = read_nifti(path)
    image = vtkImageData()
    image.SetDimensions(*size)
    image.SetSpacing(*edges)
    array = numpy_support.numpy_to_vtk(voxels, deep=False)
    image.GetPointData().SetScalars(array)

    # Image x along the volume's x, image y along its z, the normal along y.
    extent_x, extent_z = size[0] * edges[0], size[2] * edges[2]
    pixel = max(extent_x / width, extent_z / height)
    reslice = vtkImageReslice()
    reslice.SetInputData(image)
    reslice.SetOutputDimensionality(2)
    reslice.SetResliceAxesDirectionCosines(1, 0, 0, 0, 0, 1, 0, -1, 0)
    reslice.SetOutputSpacing(pixel, pixel, pixel)
    reslice.SetOutputExtent(0, width - 1, 0, height - 1, 0, 0)
    reslice.SetOutputOrigin(-width * pixel / 2, -height * pixel / 2, 0)
    reslice.SetInterpolationModeToNearestNeighbor()
    centre = [n * e / 2 for n, e in zip(size, edges)]
    positions = [centre, [centre[0], centre[1] + edges[1], centre[2]]]
    reslice.SetResliceAxesOrigin(*positions[1])
    reslice.Update()
    count = 0
    start = time.perf_counter()
    while True:
        reslice.SetResliceAxesOrigin(*positions[count % 2])
        reslice.Update()
        count += 1
        elapsed = time.perf_counter() - start
        if elapsed >= seconds:
            break
    print(json.dumps({"slices_per_s": count / elapsed, "slices": count}))
    del array


if __name__ == "__main__":
    main()
