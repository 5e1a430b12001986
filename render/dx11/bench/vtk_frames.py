#!/usr/bin/python3
"""Frames per second of a PLY mesh drawn by VTK, the scene of
lumivor_render_dx11_framerate: the same camera, size, sample count, culling
and material, each frame read back before the next.

    vtk_frames.py MESH.ply --mode opaque|transparent [--samples N] [--peels N]
                  [--seconds S] [--png PATH]

Prints one JSON line: {"fps": ..., "cpu_per_frame": ..., "frames": ...,
"covered": ...}, the CPU seconds of all the process's threads. Needs an
X display (xvfb-run) with Mesa: Debian's VTK draws through GLX.
"""

import argparse
import json
import math
import time

import vtk
from vtk.util import numpy_support

WIDTH, HEIGHT = 1920, 1080
VIEW_ANGLE_DEGREES = 45.0


def framing(bounds):
    """Position, focal point, near and far of the camera the frame-rate
    benchmark computes: looking down -z at the centre of the bounds, the x-y
    extent filling the view with a 5 % margin."""
    centre = [(bounds[2 * i] + bounds[2 * i + 1]) / 2 for i in range(3)]
    half = [(bounds[2 * i + 1] - bounds[2 * i]) / 2 for i in range(3)]
    slope = math.tan(math.radians(VIEW_ANGLE_DEGREES) / 2)
    distance = 1.05 * max(half[1] / slope, half[0] / (slope * WIDTH / HEIGHT)) + half[2]
    radius = math.sqrt(sum(h * h for h in half))
    near = max(distance - 2 * radius, distance * 0.01)
    return [centre[0], centre[1], centre[2] + distance], centre, near, distance + 2 * radius


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('mesh')
    parser.add_argument('--mode', choices=('opaque', 'transparent'), required=True)
    parser.add_argument('--samples', type=int, default=4)
    parser.add_argument('--seconds', type=float, default=5.0)
    # VTK 9.1 takes 0 as no peel at all (the layers come out in drawing
    # order), not as no limit; with the occlusion ratio 0 it stops by itself
    # once a peel finds nothing, so a limit above the deepest pixel's layers
    # gives the exact order. 4 is VTK's default, which drops the layers past
    # the eighth.
    parser.add_argument('--peels', type=int, default=100, help='most depth peels')
    parser.add_argument('--png', help='write the last frame here')
    args = parser.parse_args()

    reader = vtk.vtkPLYReader()
    reader.SetFileName(args.mesh)
    reader.Update()
    mesh = reader.GetOutput()

    mapper = vtk.vtkPolyDataMapper()
    mapper.SetInputData(mesh)
    mapper.ScalarVisibilityOff()
    actor = vtk.vtkActor()
    actor.SetMapper(mapper)
    prop = actor.GetProperty()
    if args.mode == 'opaque':
        prop.SetColor(0.8, 0.45, 0.4)
        prop.BackfaceCullingOn()
    else:
        prop.SetColor(0.9, 0.6, 0.5)
        prop.SetOpacity(0.5)
    prop.SetAmbient(0.2)
    prop.SetDiffuse(0.8)
    prop.SetSpecular(0.3)
    prop.SetSpecularPower(90)

    renderer = vtk.vtkRenderer()
    renderer.AddActor(actor)
    renderer.SetBackground(0, 0, 0)
    window = vtk.vtkRenderWindow()
    window.SetOffScreenRendering(1)
    window.SetSize(WIDTH, HEIGHT)
    window.SetMultiSamples(args.samples if args.samples > 1 else 0)
    window.AddRenderer(renderer)
    if args.mode == 'transparent':
        # None left to the occlusion ratio.
        window.SetAlphaBitPlanes(1)
        renderer.SetUseDepthPeeling(1)
        renderer.SetMaximumNumberOfPeels(args.peels)
        renderer.SetOcclusionRatio(0.0)

    camera = renderer.GetActiveCamera()
    position, focal, near, far = framing(mesh.GetBounds())
    camera.SetPosition(*position)
    camera.SetFocalPoint(*focal)
    camera.SetViewUp(0, 1, 0)
    camera.SetViewAngle(VIEW_ANGLE_DEGREES)
    renderer.ResetCameraClippingRange()
    camera.SetClippingRange(near, far)
    renderer.SetAutomaticLightCreation(1)

    pixels = vtk.vtkUnsignedCharArray()

    def frame():
        window.Render()
        window.GetRGBACharPixelData(0, 0, WIDTH - 1, HEIGHT - 1, 0, pixels)

    # The first frames upload the mesh and compile the programs.
    frame()
    frame()
    frames, start, cpu_start = 0, time.perf_counter(), time.process_time()
    while True:
        frame()
        frames += 1
        elapsed = time.perf_counter() - start
        if elapsed >= args.seconds and frames >= 3:
            break
    # Every thread of the process, Mesa's rasterizer threads among them.
    cpu = (time.process_time() - cpu_start) / frames
    rgba = numpy_support.vtk_to_numpy(pixels).reshape(HEIGHT, WIDTH, 4)
    covered = float((rgba[:, :, :3].max(axis=2) > 0).mean())
    if args.png:
        image = vtk.vtkWindowToImageFilter()
        image.SetInput(window)
        image.Update()
        writer = vtk.vtkPNGWriter()
        writer.SetFileName(args.png)
        writer.SetInputConnection(image.GetOutputPort())
        writer.Write()
    print(json.dumps({'fps': frames / elapsed, 'cpu_per_frame': cpu, 'frames': frames, 'covered': covered}))


if __name__ == '__main__':
    main()
