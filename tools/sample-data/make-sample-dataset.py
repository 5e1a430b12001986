#!/usr/bin/python3
"""Makes the sample volumes of the tests and benchmarks from the Colin27 T1
template and the AAL atlas of Debian's mricron-data package.

    make-sample-dataset.py --factor 4 --out build/dev/sample-data/small
    make-sample-dataset.py --factor 1 --bench-volume --out build/sample-data/full

Writes, in the world frame of grid.py (+X left, +Y anterior, +Z inferior):
  color.vol, color_2.vol, color_4.vol  the T1 as grey 6-bit colour bricks
                                       (version 4 with brick-index tables) at
                                       0.5*factor, 1*factor and 2*factor mm
  t1-uncompressed.vol                  the same T1 voxels as signed 16-bit
  t1.raw                               the same as a legacy raw volume
  t1.nrrd                              the same as gzip-encoded NRRD
  labels.vol, labels-be.vol            the atlas at factor mm, variable-bit
                                       bricks, version 3, little- and big-endian
  datasets/                            four sample datasets made of them, with
                                       the structure models, side files and
                                       signed manifests (datasets.py)
  DefaultBookmarks.kbm                 the default bookmark pack: five
                                       bookmarks of the plain dataset in two
                                       folders (bookmarkpack.py)
  lessons/index.html                   the sample lesson about the brain
                                       regions of the plain dataset
                                       (lesson.py)
  probes.json                          geometry of each file and the values
                                       expected at chosen voxels and points,
                                       the models' counts and bounds, the
                                       default colours and the datasets' files
and with --bench-volume the T1 resampled to 512^3 (bench-t1.u8 with
bench-t1.json, bench-t1-u16.vol, bench-color.vol).

    make-sample-dataset.py terms [--scale N] [--out DIR] [--check DIR]

writes the program's built-in term database (termdb_documents.py) from the
authored table anatomy-terms.json into resources/data/termdb, or with
--scale the same database grown to N structures for benchmarks.

The same package and options give the same bytes into the same folder (the
test signing keys of a folder are reused). Everything is written into
a temporary folder that replaces --out only once complete.
"""
import argparse
import json
import os
import pathlib
import shutil
import sys

import numpy as np

# The modules beside this script; no bytecode beside them in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from bookmarkpack import bookmark_identifiers, write_default_pack  # noqa: E402
from colorbricks import write_color_volume  # noqa: E402
from datasets import load_keys, write_datasets  # noqa: E402
from errors import SampleDataError  # noqa: E402
from grid import GridVolume, label_pool, mean_pool, to_world  # noqa: E402
from lesson import write_lesson  # noqa: E402
from maskbricks import write_mask_volume  # noqa: E402
from meshes import label_meshes  # noqa: E402
from nifti import read_label_names, read_nifti  # noqa: E402
from nrrd import write_nrrd_volume  # noqa: E402
from probes import make_rng, voxel_probes, world_probes  # noqa: E402
from rawvolume import write_raw_volume  # noqa: E402
from structures import atlas_structures  # noqa: E402
import termdb_documents  # noqa: E402
from uncompressed import write_uncompressed_volume  # noqa: E402

DEFAULT_TEMPLATES = "/usr/share/mricron/templates"
T1_FILE = ("ch2better.nii.gz", (301, 370, 316), 0.5)
ATLAS_FILE = ("aal.nii.gz", (181, 217, 181), 1.0)
# The same T1 with the scalp, on the atlas's grid: the skin model's source.
HEAD_FILE = ("ch2.nii.gz", (181, 217, 181), 1.0)
ATLAS_NAMES = "aal.nii.txt"
ATLAS_LABELS = list(range(1, 117))
BENCH_EDGE = 512


def read_sources(templates):
    folder = pathlib.Path(templates)
    if not folder.is_dir():
        raise SampleDataError(
            f"{folder}: templates folder not found (expected the templates of the Debian package "
            f"mricron-data: apt-get install mricron-data)")
    t1 = read_nifti(folder / T1_FILE[0], T1_FILE[1], T1_FILE[2])
    atlas = read_nifti(folder / ATLAS_FILE[0], ATLAS_FILE[1], ATLAS_FILE[2])
    head = read_nifti(folder / HEAD_FILE[0], HEAD_FILE[1], HEAD_FILE[2])
    names = read_label_names(folder / ATLAS_NAMES)
    if sorted(names) != ATLAS_LABELS:
        raise SampleDataError(f"{folder / ATLAS_NAMES}: labels {sorted(names)[:3]}..., expected 1 to 116")
    values = set(int(value) for value in np.unique(atlas.voxels))
    if not values <= set(ATLAS_LABELS) | {0}:
        raise SampleDataError(f"{atlas.path}: labels {sorted(values - set(ATLAS_LABELS))}, expected 0 to 116")
    return to_world(t1), to_world(atlas), to_world(head), names


def geometry(grid, bytes_per_voxel, **extra):
    record = {"size": list(grid.size), "originOffset": list(grid.offset),
              "voxelSize": [grid.voxel_size] * 3, "bytesPerVoxel": bytes_per_voxel}
    record.update(extra)
    return record


def write_sample_set(folder, t1, atlas, head, names, factor, structures, keys):
    levels = [mean_pool(t1, factor * scale) for scale in (1, 2, 4)]
    labels = label_pool(atlas, factor, ATLAS_LABELS)
    kept = set(int(value) for value in np.unique(labels.voxels)) - {0}
    if kept != set(ATLAS_LABELS):
        raise SampleDataError(f"the mask lost the labels {sorted(set(ATLAS_LABELS) - kept)}")

    volumes = {}
    for name, level in zip(("color.vol", "color_2.vol", "color_4.vol"), levels):
        error = write_color_volume(folder / name, level)
        print(f"{name}: {'x'.join(map(str, level.size))} voxels of {level.voxel_size} mm, "
              f"largest quantisation error {error}")
        volumes[name] = geometry(level, 3, maxQuantisationError=error)
    finest = levels[0]
    write_uncompressed_volume(folder / "t1-uncompressed.vol", finest)
    write_raw_volume(folder / "t1.raw", finest)
    write_nrrd_volume(folder / "t1.nrrd", finest, "Colin27 T1 (mricron-data ch2better), signed 16-bit")
    for name in ("t1-uncompressed.vol", "t1.raw", "t1.nrrd"):
        volumes[name] = geometry(finest, 2)
    write_mask_volume(folder / "labels.vol", labels, little_endian=True)
    write_mask_volume(folder / "labels-be.vol", labels, little_endian=False)
    for name in ("labels.vol", "labels-be.vol"):
        volumes[name] = geometry(labels, 2)

    rng = make_rng()
    grey = lambda value: [int(value)] * 3  # noqa: E731
    plain = lambda value: int(value)  # noqa: E731
    probes = {
        "factor": factor,
        "frame": "+X left, +Y anterior, +Z inferior, millimetres; world = (voxel + originOffset) * voxelSize",
        "volumes": volumes,
        "labelNames": {str(label): names[label] for label in ATLAS_LABELS},
        "voxelProbes": {
            "color.vol": voxel_probes(rng, levels[0], grey),
            "color_2.vol": voxel_probes(rng, levels[1], grey),
            "color_4.vol": voxel_probes(rng, levels[2], grey),
            "t1-uncompressed.vol": voxel_probes(rng, finest, plain),
            "labels.vol": voxel_probes(rng, labels, plain),
        },
        "worldProbes": world_probes(rng, finest, labels),
    }
    probes.update(write_datasets(folder, finest, mean_pool(head, factor), label_meshes(labels, ATLAS_LABELS),
                                 structures, names, keys))
    write_default_pack(folder, finest, labels, structures)
    write_lesson(folder, structures, bookmark_identifiers(structures))
    # Written last: its presence says the set is complete.
    with open(folder / "probes.json", "w", encoding="utf-8") as out:
        json.dump(probes, out, indent=1, sort_keys=True)
        out.write("\n")


def resample_linear(voxels, axis, count, scale):
    """Linear resampling along one array axis to `count` samples whose
    centres lie `scale` source voxels apart, both grids centred on each
    other; samples beyond the source are 0."""
    source = voxels.shape[axis]
    positions = (np.arange(count) - (count - 1) / 2.0) * scale + (source - 1) / 2.0
    below = np.floor(positions).astype(np.int64)
    weight = (positions - below).astype(np.float32)
    padded = np.pad(voxels.astype(np.float32, copy=False),
                    [(1, 2) if a == axis else (0, 0) for a in range(voxels.ndim)])
    low = np.take(padded, np.clip(below + 1, 0, source + 2), axis=axis)
    high = np.take(padded, np.clip(below + 2, 0, source + 2), axis=axis)
    shape = [1] * voxels.ndim
    shape[axis] = count
    weight = weight.reshape(shape)
    return low + (high - low) * weight


def write_bench_volume(folder, t1):
    """The T1 resampled trilinearly to 512^3 isotropic voxels that just hold
    its longest side."""
    voxel_size = max(t1.size) * t1.voxel_size / BENCH_EDGE
    scale = voxel_size / t1.voxel_size
    voxels = t1.voxels
    for axis in (2, 1, 0):
        voxels = resample_linear(voxels, axis, BENCH_EDGE, scale)
    voxels = np.clip(np.rint(voxels), 0, 255).astype(np.uint8)
    bench = GridVolume(voxels, (0, 0, 0), voxel_size)
    with open(folder / "bench-t1.u8", "wb") as out:
        out.write(voxels.tobytes())
    with open(folder / "bench-t1.json", "w", encoding="utf-8") as out:
        json.dump(geometry(bench, 1, order="x fastest, then y, then z; unsigned 8-bit"), out, indent=1,
                  sort_keys=True)
        out.write("\n")
    write_uncompressed_volume(folder / "bench-t1-u16.vol", bench)
    error = write_color_volume(folder / "bench-color.vol", bench)
    print(f"bench-color.vol: {BENCH_EDGE}^3 voxels of {voxel_size:.6f} mm, largest quantisation error {error}")


def replace_folder(temporary, final):
    if final.exists():
        retired = final.with_name(final.name + f".old-{os.getpid()}")
        final.rename(retired)
        temporary.rename(final)
        shutil.rmtree(retired)
    else:
        temporary.rename(final)


def main(arguments):
    if arguments[:1] == ["terms"]:
        return termdb_documents.run(arguments[1:])
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--factor", type=int, default=1, help="divide the resolution by this (1: full)")
    parser.add_argument("--out", required=True, help="folder to make (replaced when it exists)")
    parser.add_argument("--templates", default=DEFAULT_TEMPLATES, help="mricron-data's templates folder")
    parser.add_argument("--bench-volume", action="store_true", help="also write the 512^3 benchmark volume")
    options = parser.parse_args(arguments)
    if options.factor < 1:
        parser.error("--factor must be 1 or more")

    try:
        t1, atlas, head, names = read_sources(options.templates)
        structures = atlas_structures(names)
        final = pathlib.Path(options.out).resolve()
        keys = load_keys(final)
        final.parent.mkdir(parents=True, exist_ok=True)
        temporary = final.with_name(final.name + f".tmp-{os.getpid()}")
        if temporary.exists():
            shutil.rmtree(temporary)
        temporary.mkdir()
        try:
            write_sample_set(temporary, t1, atlas, head, names, options.factor, structures, keys)
            if options.bench_volume:
                write_bench_volume(temporary, t1)
            replace_folder(temporary, final)
        except BaseException:
            shutil.rmtree(temporary, ignore_errors=True)
            raise
    except SampleDataError as error:
        print(f"make-sample-dataset: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
