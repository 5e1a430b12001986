"""Checks of the sample-data tool that need no reader of the program: the
same bytes from the same input, NRRD that teem reads back to the voxels of
the uncompressed copy, a mask that keeps all 116 labels, and the message for
a missing templates folder. Run by ctest (python3 -m unittest)."""
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
TOOL = HERE / "make-sample-dataset.py"
FACTOR = "8"


def run_tool(*arguments):
    return subprocess.run([sys.executable, str(TOOL), *arguments], capture_output=True, text=True)


def mask_labels(path):
    """Every label that the palettes of a variable-bit mask file hold."""
    data = path.read_bytes()
    line_end = data.index(b"\n")
    version_byte = data[line_end + 1]
    little = version_byte == 0xFF or bool(version_byte & 0x80)
    version = 1 if version_byte in (0, 0xFF) else version_byte & 0x7F
    order = "<" if little else ">"
    edge, width, height, depth = struct.unpack_from(order + "4I", data, line_end + 2)
    position = line_end + 2 + 40
    if version >= 3:
        position += 48 + 2000
        boxes = struct.unpack_from("<H", data, position)[0]
        position += 2 + 26 * boxes
    voxels = edge ** 3
    bricks = 1
    for size in (width, height, depth):
        bricks *= -(-size // edge)
    labels = set()
    for _ in range(bricks):
        header = struct.unpack_from(order + "H", data, position)[0]
        entries = (header & 0xFFF) + 1
        palette = struct.unpack_from(f"{order}{entries}H", data, position + 2)
        labels.update(palette)
        if entries == 1:
            index_words = 0
        elif entries == 2:
            index_words = voxels // 16
        elif entries <= 4:
            index_words = voxels // 8
        elif entries <= 16:
            index_words = voxels // 4
        elif entries <= 256:
            index_words = voxels // 2
        else:
            index_words = voxels
        position += 2 * (1 + entries + index_words)
    assert position == len(data), f"{path}: {len(data) - position} bytes after the last brick"
    return labels


class SampleDatasetTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = pathlib.Path(tempfile.mkdtemp(prefix="sample-data-test-"))
        cls.first = cls.scratch / "first"
        cls.second = cls.scratch / "second"
        for folder in (cls.first, cls.second):
            result = run_tool("--factor", FACTOR, "--out", str(folder))
            if result.returncode != 0:
                raise AssertionError(f"the tool failed: {result.stderr}")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def test_same_input_gives_same_bytes(self):
        names = sorted(path.name for path in self.first.iterdir())
        self.assertEqual(names, sorted(path.name for path in self.second.iterdir()))
        self.assertIn("probes.json", names)
        for name in names:
            with self.subTest(file=name):
                self.assertEqual((self.first / name).read_bytes(), (self.second / name).read_bytes())

    def test_teem_reads_nrrd_to_the_uncompressed_voxels(self):
        unu = shutil.which("teem-unu") or shutil.which("unu")
        self.assertIsNotNone(unu, "teem's unu is missing: apt-get install teem-apps")
        decoded = self.scratch / "t1-raw.nrrd"
        subprocess.run([unu, "save", "-f", "nrrd", "-e", "raw", "-i", str(self.first / "t1.nrrd"),
                        "-o", str(decoded)], check=True)
        voxels = subprocess.run([unu, "data", str(decoded)], capture_output=True, check=True).stdout
        uncompressed = (self.first / "t1-uncompressed.vol").read_bytes()
        self.assertGreater(len(voxels), 0)
        self.assertEqual(voxels, uncompressed[len(uncompressed) - len(voxels):])
        header = subprocess.run([unu, "head", str(self.first / "t1.nrrd")], capture_output=True, text=True,
                                check=True).stdout
        self.assertIn("type: short", header)
        self.assertIn("encoding: gzip", header)

    def test_mask_keeps_every_label(self):
        for name in ("labels.vol", "labels-be.vol"):
            with self.subTest(file=name):
                self.assertEqual(mask_labels(self.first / name) - {0}, set(range(1, 117)))

    def test_missing_templates_folder_is_named_and_nothing_is_written(self):
        missing = self.scratch / "no-such-templates"
        out = self.scratch / "never"
        result = run_tool("--factor", FACTOR, "--templates", str(missing), "--out", str(out))
        self.assertEqual(result.returncode, 1)
        self.assertIn(str(missing), result.stderr)
        self.assertIn("mricron-data", result.stderr)
        self.assertFalse(out.exists())
        self.assertEqual([], [path for path in self.scratch.iterdir() if path.name.startswith("never")])

    def test_file_of_another_shape_is_refused_before_writing(self):
        templates = self.scratch / "swapped-templates"
        templates.mkdir()
        source = pathlib.Path("/usr/share/mricron/templates")
        shutil.copy(source / "aal.nii.gz", templates / "ch2better.nii.gz")
        shutil.copy(source / "aal.nii.gz", templates / "aal.nii.gz")
        shutil.copy(source / "aal.nii.txt", templates / "aal.nii.txt")
        out = self.scratch / "wrong"
        result = run_tool("--factor", FACTOR, "--templates", str(templates), "--out", str(out))
        self.assertEqual(result.returncode, 1)
        self.assertIn("ch2better.nii.gz: shape 181x217x181, expected 301x370x316", result.stderr)
        self.assertFalse(out.exists())


if __name__ == "__main__":
    unittest.main()
