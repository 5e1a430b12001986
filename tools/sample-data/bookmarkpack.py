"""The default bookmark pack "DefaultBookmarks.kbm": five bookmarks of the
plain sample dataset in two folders, each a version 3.0 state naming the
dataset, its highlighted and visible structures (all of them atlas
structures of the structure map), a camera on the highlighted structures and
the three cross-section planes through them, with a 640 x 360 PNG thumbnail
drawn from the T1 slice through that point, the highlighted labels tinted.

The archive holds "bookmarks-v6.json" (deflated) first, then each
thumbnail stored under its bookmark's identifier and ".png", all in the root,
dated 1980-01-01 so that the same input gives the same bytes."""
import io
import json
import struct
import zipfile
import zlib

import numpy as np

from datasets import FORMAT_VERSION, PLAIN

PACK_NAME = "DefaultBookmarks.kbm"
THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT = 640, 360
CAMERA_DISTANCE_MM = 300.0
# Part-of parents in the term table: limbic, frontal and occipital lobes (the
# left one at the id, the right one at id + 1), the cerebellar hemispheres
# and the vermis.
LIMBIC_LOBE, FRONTAL_LOBE, OCCIPITAL_LOBE = 412, 404, 410
CEREBELLAR_HEMISPHERE, VERMIS = 402, 3322
# AAL labels.
HIPPOCAMPI, AMYGDALAE = (37, 38), (41, 42)

# Directions in the world frame (+X left, +Y anterior, +Z inferior).
FROM_LEFT, FROM_FRONT, FROM_BEHIND, FROM_ABOVE = (1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, -1)


def _bookmarks(structures):
    """(folder, identifier, name, description, highlighted labels, visible
    labels, camera direction, slice axis, tint) of each bookmark."""
    labels_of = lambda *parents: sorted(label for label, structure in structures.structure_of.items()  # noqa: E731
                                        if structures.part_of_parent.get(structure) in parents)
    limbic = labels_of(LIMBIC_LOBE, LIMBIC_LOBE + 1)
    cerebellum = labels_of(CEREBELLAR_HEMISPHERE, CEREBELLAR_HEMISPHERE + 1, VERMIS)
    frontal = labels_of(FRONTAL_LOBE, FRONTAL_LOBE + 1)
    occipital = labels_of(OCCIPITAL_LOBE)
    deep = "Deep temporal structures"
    lobes = "Lobes and cerebellum"
    return [
        (deep, "SAMPLE-HIPPOCAMPI", "Hippocampi",
         "Both hippocampi highlighted within the limbic lobes, seen from the left; the coronal plane cuts "
         "through their bodies.", list(HIPPOCAMPI), limbic, FROM_LEFT, "coronal", (255, 200, 40)),
        (deep, "SAMPLE-AMYGDALAE", "Amygdalae",
         "The two amygdalae in front of the hippocampi, highlighted within the limbic lobes and seen from the "
         "front.", list(AMYGDALAE), limbic, FROM_FRONT, "coronal", (240, 80, 80)),
        (lobes, "SAMPLE-OCCIPITAL-LOBE", "Left occipital lobe",
         "The gyri of the left occipital lobe, seen from behind; the sagittal plane runs through the lobe.",
         occipital, occipital, FROM_BEHIND, "sagittal", (90, 170, 255)),
        (lobes, "SAMPLE-FRONTAL-LOBES", "Frontal lobes",
         "Both frontal lobes seen from above, with the transverse plane through their middle.",
         frontal, frontal, FROM_ABOVE, "transverse", (120, 220, 120)),
        (lobes, "SAMPLE-CEREBELLUM", "Cerebellum",
         "The cerebellar hemispheres and the vermis seen from behind, the coronal plane through the "
         "cerebellum.", cerebellum, cerebellum, FROM_BEHIND, "coronal", (200, 120, 255)),
    ]


def bookmark_identifiers(structures):
    """The identifiers of the pack's bookmarks, in the pack's order."""
    return [bookmark[1] for bookmark in _bookmarks(structures)]


def _centre_mm(labels, chosen):
    """The mean world position (mm) of the voxels of the chosen labels."""
    z, y, x = np.nonzero(np.isin(labels.voxels, chosen))
    voxel = np.array([x.mean(), y.mean(), z.mean()])
    return (voxel + np.array(labels.offset)) * labels.voxel_size


def _vector(values):
    return {"x": float(values[0]), "y": float(values[1]), "z": float(values[2])}


def _state(identifier, name, description, highlighted, visible, direction, axis, target, structure_of):
    direction = np.array(direction, dtype=float)
    position = target + direction * CAMERA_DISTANCE_MM
    # Superior is -Z; looking down, anterior is up.
    up = (0.0, 1.0, 0.0) if direction[2] else (0.0, 0.0, -1.0)
    plane = lambda shown: {"state": "image" if shown else "outlined", "clipState": "disabled",  # noqa: E731
                           "rotation": 180.0}
    return {
        "identifier": identifier,
        "version": "3.0",
        "name": name,
        "description": description,
        "thumbnail": identifier + ".png",
        "state": {
            "dataset": {"identifier": PLAIN, "version": FORMAT_VERSION},
            "anatomy": {"visible": sorted(structure_of[label] for label in visible),
                        "highlighted": sorted(structure_of[label] for label in highlighted)},
            "3D": {"camera": {"position": _vector(position), "target": _vector(target), "up": _vector(up),
                              "viewPlaneDimensions": {"x": 160.0, "y": 90.0},
                              "centerOfRotation": _vector(target)},
                   "skinOpacity": 0.0},
            "mpr": {"transform": {"rotation": {"angle": 0.0, "axis": {"x": 0.0, "y": 0.0, "z": 1.0}},
                                  "translation": _vector(target)},
                    "viewWidthMM": 180.0},
            "planes": {name: plane(name == axis) for name in ("sagittal", "coronal", "transverse")},
        },
    }


def _slice(volume, axis, target_mm):
    """The slice of the volume through the point, rows and columns as one
    looks at it (superior or anterior at the top, the subject's left on the
    right), with the world position (mm) of each pixel as [rows, columns, 3]."""
    index = [int(round(target_mm[a] / volume.voxel_size)) - volume.offset[a] for a in range(3)]
    index = [min(max(index[a], 0), volume.size[a] - 1) for a in range(3)]
    voxels = volume.voxels
    if axis == "coronal":
        image = voxels[:, index[1], :]                      # rows z (superior first), columns x
    elif axis == "transverse":
        image = voxels[index[2], ::-1, :]                   # rows y from anterior, columns x
    else:
        image = voxels[:, :, index[0]][:, ::-1]             # rows z, columns y from anterior
    return np.ascontiguousarray(image), index


def _label_slice(labels, t1, axis, t1_index):
    """The labels at the pixels of the T1 slice: each T1 voxel's world point
    looked up in the coarser label grid."""
    def label_indices(count, t1_offset, axis_number):
        world = (np.arange(count) + t1_offset) * t1.voxel_size
        return np.clip(np.round(world / labels.voxel_size).astype(int) - labels.offset[axis_number], 0,
                       labels.size[axis_number] - 1)
    xs = label_indices(t1.size[0], t1.offset[0], 0)
    ys = label_indices(t1.size[1], t1.offset[1], 1)
    zs = label_indices(t1.size[2], t1.offset[2], 2)
    if axis == "coronal":
        return labels.voxels[np.ix_(zs, [ys[t1_index[1]]], xs)][:, 0, :]
    if axis == "transverse":
        return labels.voxels[np.ix_([zs[t1_index[2]]], ys[::-1], xs)][0]
    return labels.voxels[np.ix_(zs, ys, [xs[t1_index[0]]])][:, ::-1, 0]


def _rgb_png(rgb):
    """A [rows, columns, 3] uint8 array as an RGB PNG."""
    height, width, _ = rgb.shape
    rows = np.concatenate((np.zeros((height, 1), dtype=np.uint8), rgb.reshape(height, width * 3)), axis=1)
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data  # noqa: E731
                                + struct.pack(">I", zlib.crc32(kind + data)))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows.tobytes(), 9))
            + chunk(b"IEND", b""))


def _thumbnail(t1, labels, axis, target_mm, highlighted, tint):
    grey, index = _slice(t1, axis, target_mm)
    marked = np.isin(_label_slice(labels, t1, axis, index), highlighted)
    peak = max(float(grey.max()), 1.0)
    grey = np.clip(grey.astype(float) * 255.0 / peak, 0, 255)
    rgb = np.repeat(grey[:, :, None], 3, axis=2)
    rgb[marked] = rgb[marked] * 0.45 + np.array(tint, dtype=float) * 0.55
    # Fitted into the frame, centred on black, nearest neighbour.
    rows, columns = grey.shape
    scale = min(THUMBNAIL_WIDTH / columns, THUMBNAIL_HEIGHT / rows)
    height, width = int(rows * scale), int(columns * scale)
    source_rows = np.minimum((np.arange(height) / scale).astype(int), rows - 1)
    source_columns = np.minimum((np.arange(width) / scale).astype(int), columns - 1)
    frame = np.zeros((THUMBNAIL_HEIGHT, THUMBNAIL_WIDTH, 3), dtype=np.uint8)
    top, left = (THUMBNAIL_HEIGHT - height) // 2, (THUMBNAIL_WIDTH - width) // 2
    frame[top:top + height, left:left + width] = rgb[np.ix_(source_rows, source_columns)].astype(np.uint8)
    return _rgb_png(frame)


def pack_bytes(t1, labels, structures):
    """The pack of the T1 and the labels (GridVolumes in register) as bytes."""
    states, folders, thumbnails = [], {}, []
    for folder, identifier, name, description, highlighted, visible, direction, axis, tint in _bookmarks(structures):
        target = _centre_mm(labels, highlighted)
        states.append(_state(identifier, name, description, highlighted, visible, direction, axis, target,
                             structures.structure_of))
        folders.setdefault(folder, []).append(identifier)
        thumbnails.append((identifier + ".png", _thumbnail(t1, labels, axis, target, highlighted, tint)))
    document = {"favorites": states, "version": "2.0",
                "directory": {"directories": [{"name": name, "favorites": identifiers}
                                              for name, identifiers in folders.items()]}}
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        entries = [("bookmarks-v6.json", json.dumps(document, indent=2, sort_keys=True).encode(), True)]
        entries += [(name, data, False) for name, data in thumbnails]
        for name, data, deflated in entries:
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED if deflated else zipfile.ZIP_STORED
            info.external_attr = 0o644 << 16
            archive.writestr(info, data)
    return buffer.getvalue()


def write_default_pack(folder, t1, labels, structures):
    (folder / PACK_NAME).write_bytes(pack_bytes(t1, labels, structures))
