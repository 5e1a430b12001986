#!/usr/bin/python3
"""The peer of the program's rotate drag: VTK drawing the sample's models
(every "m*.iv" and "m*.obj" of the models folder, in the tool's subsets of
the two formats, with their vertex normals, the skin opaque as the others)
in a window of the given size on the current X display, the camera framing
them all and turning about the view's up axis by one degree a frame, as its
trackball interactor does under a horizontal drag, frames drawn back to
back for the given seconds. Prints one JSON object: {"frames_per_s": rate,
"frames": count, "triangles": total}, or {"missing": reason} when VTK's
Python module is not installed. Never part of the program or its build.

    vtk_rotate_frames.py <models folder> <width> <height> [seconds]
"""
import json
import pathlib
import sys
import time

try:
    import numpy as np
    from vtkmodules.util import numpy_support
    from vtkmodules.vtkCommonCore import vtkPoints
    from vtkmodules.vtkCommonDataModel import vtkCellArray, vtkPolyData
    from vtkmodules.vtkRenderingCore import vtkActor, vtkPolyDataMapper, vtkRenderWindow, vtkRenderer
    import vtkmodules.vtkRenderingOpenGL2  # noqa: F401  (registers the OpenGL back end)
except ImportError as error:
    print(json.dumps({"missing": f"python3-vtk9 ({error})"}))
    sys.exit(0)


def field(text, name):
    start = text.index(name + " [") + len(name) + 2
    return text[start:text.index("]", start)]


def read_iv(text):
    rows = lambda body: np.array([[float(v) for v in line.split()] for line in body.split(",") if line.strip()])  # noqa: E731
    indices = np.array([int(v) for v in field(text, "coordIndex").replace(",", " ").split()]).reshape(-1, 4)[:, :3]
    return rows(field(text, "point")), rows(field(text, "vector")), indices


def read_obj(text):
    lines = text.splitlines()
    points = [[float(v) for v in line.split()[1:]] for line in lines if line.startswith("v ")]
    normals = [[float(v) for v in line.split()[1:]] for line in lines if line.startswith("vn ")]
    faces = [[int(c.split("/")[0]) - 1 for c in line.split()[1:]] for line in lines if line.startswith("f ")]
    return np.array(points), np.array(normals), np.array(faces)


def poly_data(points, normals, triangles):
    data = vtkPolyData()
    vtk_points = vtkPoints()
    vtk_points.SetData(numpy_support.numpy_to_vtk(np.ascontiguousarray(points, dtype=np.float32), deep=True))
    data.SetPoints(vtk_points)
    cells = vtkCellArray()
    offsets = np.arange(0, 3 * len(triangles) + 1, 3, dtype=np.int64)
    cells.SetData(numpy_support.numpy_to_vtkIdTypeArray(offsets, deep=True),
                  numpy_support.numpy_to_vtkIdTypeArray(np.ascontiguousarray(triangles, dtype=np.int64).reshape(-1),
                                                        deep=True))
    data.SetPolys(cells)
    data.GetPointData().SetNormals(numpy_support.numpy_to_vtk(np.ascontiguousarray(normals, dtype=np.float32),
                                                              deep=True))
    return data


def main():
    folder, width, height = pathlib.Path(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 5.0
    renderer = vtkRenderer()
    triangles = 0
    for path in sorted(folder.glob("m*.iv")) + sorted(folder.glob("m*.obj")):
        points, normals, faces = (read_iv if path.suffix == ".iv" else read_obj)(path.read_text())
        triangles += len(faces)
        mapper = vtkPolyDataMapper()
        mapper.SetInputData(poly_data(points, normals, faces))
        actor = vtkActor()
        actor.SetMapper(mapper)
        renderer.AddActor(actor)
    window = vtkRenderWindow()
    window.SetSize(width, height)
    window.AddRenderer(renderer)
    renderer.ResetCamera()
    camera = renderer.GetActiveCamera()
    window.Render()
    count = 0
    start = time.perf_counter()
    while True:
        camera.Azimuth(1.0)
        window.Render()
        count += 1
        elapsed = time.perf_counter() - start
        if elapsed >= seconds:
            break
    print(json.dumps({"frames_per_s": count / elapsed, "frames": count, "triangles": triangles}))


if __name__ == "__main__":
    main()
