#!/usr/bin/python3
"""Frame rates of lumivor_render_dx11_framerate and of VTK on one mesh, in
one run, as ratios: the machine is shared, so only figures taken side by
side mean anything. Rounds alternate which of the two goes first; each
figure comes with the load average around it.

    compare_vtk.py --framerate BUILD/render/dx11/lumivor_render_dx11_framerate
                   --mesh MESH.ply [--rounds 3] [--seconds 5]

Needs an X display for VTK (compare-vtk.sh runs it under xvfb-run).

Opaque frames are compared at 4x MSAA. VTK's depth peeling draws nothing
into a multisampled target on Mesa, so the exact-order transparency is
compared at one sample on both sides, with as many peels as the layers
need, and ours at 4x is given against the same VTK figure; VTK at its
default of 4 peels, which drops the deeper layers, is shown beside it.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# Our benchmark, and VTK's mode, sample count and depth peels (100: as many
# as the layers need, the exact order; 4: VTK's default, which drops layers).
COMPARISONS = [
    ('opaque, back faces culled, 4x MSAA', 'opaque/samples:4', ('opaque', 4, 0)),
    ('exact-order transparency, 1 sample', 'orderIndependent/samples:1', ('transparent', 1, 100)),
    ('transparency, 1 sample, VTK at its default 4 peels (not exact)', 'orderIndependent/samples:1',
     ('transparent', 1, 4)),
]
OURS_ONLY = [('opaque without occlusion culling, 4x MSAA', 'opaqueUnculled/samples:4',
              'opaque, back faces culled, 4x MSAA'),
             ('exact-order transparency, 4x MSAA (against VTK exact at 1 sample)', 'orderIndependent/samples:4',
              'exact-order transparency, 1 sample')]


def load():
    return os.getloadavg()[0]


def ours(framerate, mesh, name, seconds):
    before = load()
    out = subprocess.run([framerate, mesh, f'--benchmark_filter=^{name}/', f'--benchmark_min_time={seconds}',
                          '--benchmark_format=json'], check=True, capture_output=True, text=True).stdout
    run = json.loads(out)['benchmarks'][0]
    # The benchmark's CPU time is that of all its threads, in milliseconds.
    run['cpu_per_frame'] = run['cpu_time'] / 1000.0
    return run['fps'], run, (before + load()) / 2


def vtk(mesh, mode, samples, peels, seconds):
    before = load()
    out = subprocess.run([sys.executable, os.path.join(HERE, 'vtk_frames.py'), mesh, '--mode', mode,
                          '--samples', str(samples), '--peels', str(peels), '--seconds', str(seconds)],
                         check=True, capture_output=True, text=True).stdout
    result = json.loads(out.strip().splitlines()[-1])
    return result['fps'], result['cpu_per_frame'], (before + load()) / 2


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--framerate', required=True)
    parser.add_argument('--mesh', required=True)
    parser.add_argument('--rounds', type=int, default=3)
    parser.add_argument('--seconds', type=float, default=5.0)
    args = parser.parse_args()

    ratios = {label: [] for label, _, _ in COMPARISONS + OURS_ONLY}
    # VTK's CPU time a frame over ours: the work, which other processes on
    # the machine change less than the seconds.
    work = {label: [] for label, _, _ in COMPARISONS}
    vtk_fps = {}
    print(f'{os.cpu_count()} cores; load average {load():.1f} at the start')
    for round_number in range(args.rounds):
        for label, name, (mode, samples, peels) in COMPARISONS:
            if round_number % 2 == 0:
                our_fps, run, our_load = ours(args.framerate, args.mesh, name, args.seconds)
                their_fps, their_cpu, their_load = vtk(args.mesh, mode, samples, peels, args.seconds)
            else:
                their_fps, their_cpu, their_load = vtk(args.mesh, mode, samples, peels, args.seconds)
                our_fps, run, our_load = ours(args.framerate, args.mesh, name, args.seconds)
            vtk_fps[label] = their_fps
            ratios[label].append(our_fps / their_fps)
            work[label].append(their_cpu / run['cpu_per_frame'])
            extra = ''
            if 'unitsTested' in run:
                extra = (f', units {run["unitsTested"]:.0f} tested, {run["unitsDrawn"]:.0f} drawn, '
                         f'{run["unitsSkipped"]:.0f} skipped')
            if 'fragmentsPerCoveredPixel' in run:
                extra = f', {run["fragmentsPerCoveredPixel"]:.1f} fragments a covered pixel in {run["bands"]:.0f} band(s)'
            print(f'round {round_number + 1}, {label}: ours {our_fps:.3f} frames/s, '
                  f'{run["cpu_per_frame"]:.2f} CPU s a frame (load {our_load:.1f}{extra}), '
                  f'VTK {their_fps:.3f}, {their_cpu:.2f} (load {their_load:.1f}): {our_fps / their_fps:.2f}x, '
                  f'{work[label][-1]:.2f}x less CPU a frame')
        for label, name, against in OURS_ONLY:
            our_fps, run, our_load = ours(args.framerate, args.mesh, name, args.seconds)
            ratios[label].append(our_fps / vtk_fps[against])
            extra = ''
            if 'fragmentsPerCoveredPixel' in run:
                extra = f', {run["fragmentsPerCoveredPixel"]:.1f} fragments a covered pixel in {run["bands"]:.0f} band(s)'
            print(f'round {round_number + 1}, {label}: ours {our_fps:.3f} frames/s, '
                  f'{run["cpu_per_frame"]:.2f} CPU s a frame (load {our_load:.1f}{extra}): '
                  f'{our_fps / vtk_fps[against]:.2f}x')
    print(f'load average {load():.1f} at the end')
    for label, values in ratios.items():
        print(f'ours/VTK frames/s, {label}: median {statistics.median(values):.2f}x of '
              + ', '.join(f'{v:.2f}' for v in values))
    for label, values in work.items():
        print(f'VTK/ours CPU a frame, {label}: median {statistics.median(values):.2f}x of '
              + ', '.join(f'{v:.2f}' for v in values))


if __name__ == '__main__':
    main()
