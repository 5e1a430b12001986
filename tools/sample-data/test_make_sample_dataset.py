"""Checks of the sample-data tool that need no reader of the program: the
same bytes from the same input, NRRD that teem reads back to the voxels of
the uncompressed copy, a mask that keeps all 116 labels, the messages for
missing or unexpected input; and of the sample datasets: manifests that
openssl verifies with the certificate and whose sizes and hashes are those
of the files, a closed model for every label within a voxel of the label's
boundary, OBJ models that assimp reads
to the listed counts, enciphered files that openssl deciphers, and
descriptions whose files exist; and of the default bookmark pack, its layout
read back by zipfile; and of the sample lesson, read by html.parser. Run by
ctest (python3 -m unittest)."""
import base64
import hashlib
import html.parser
import importlib
import json
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

import numpy as np
from scipy import ndimage, spatial
from skimage import measure

import grid
import meshes

HERE = pathlib.Path(__file__).resolve().parent
TOOL = HERE / "make-sample-dataset.py"
REPOSITORY = HERE.parent.parent
FACTOR = "8"
TEMPLATES = pathlib.Path("/usr/share/mricron/templates")

# The tool's output, made once for the module: the second run into the same
# folder must reuse its keys and give the bytes of the first.
SCRATCH = None
OUT = None
FIRST_RUN = {}


def setUpModule():
    global SCRATCH, OUT, FIRST_RUN
    SCRATCH = pathlib.Path(tempfile.mkdtemp(prefix="sample-data-test-"))
    OUT = SCRATCH / "out"
    for run in range(2):
        result = run_tool("--factor", FACTOR, "--out", str(OUT))
        if result.returncode != 0:
            raise AssertionError(f"the tool failed: {result.stderr}")
        if run == 0:
            FIRST_RUN = file_digests(OUT)


def tearDownModule():
    shutil.rmtree(SCRATCH)


def file_digests(folder):
    return {path.relative_to(folder).as_posix(): hashlib.sha256(path.read_bytes()).hexdigest()
            for path in folder.rglob("*") if path.is_file()}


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


class SampleVolumesTest(unittest.TestCase):
    def setUp(self):
        self.first = OUT
        self.scratch = SCRATCH

    def test_same_input_gives_same_bytes(self):
        self.assertIn("probes.json", FIRST_RUN)
        self.assertIn("datasets/keys/signing-key.pem", FIRST_RUN)
        self.assertEqual(sorted(FIRST_RUN), sorted(file_digests(OUT)))
        for name, digest in file_digests(OUT).items():
            with self.subTest(file=name):
                self.assertEqual(FIRST_RUN[name], digest)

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
        shutil.copy(TEMPLATES / "aal.nii.gz", templates / "ch2better.nii.gz")
        shutil.copy(TEMPLATES / "aal.nii.gz", templates / "aal.nii.gz")
        shutil.copy(TEMPLATES / "aal.nii.txt", templates / "aal.nii.txt")
        out = self.scratch / "wrong"
        result = run_tool("--factor", FACTOR, "--templates", str(templates), "--out", str(out))
        self.assertEqual(result.returncode, 1)
        self.assertIn("ch2better.nii.gz: shape 181x217x181, expected 301x370x316", result.stderr)
        self.assertFalse(out.exists())

    def test_missing_head_template_or_damaged_key_is_named_and_nothing_changes(self):
        """Each case makes a templates folder and an earlier output, runs the
        tool, and expects its message and the earlier output unchanged."""
        def without_head(templates, earlier):
            (templates / "ch2.nii.gz").unlink()
            return f"{templates / 'ch2.nii.gz'}: file not found"

        def damaged_key(templates, earlier):
            key = earlier / "datasets" / "keys" / "signing-key.pem"
            key.parent.mkdir(parents=True)
            key.write_text("-----BEGIN PRIVATE KEY-----\nnot a key\n-----END PRIVATE KEY-----\n")
            return f"{key}: not an unencrypted PEM private key"

        for case in (without_head, damaged_key):
            with self.subTest(case=case.__name__):
                templates = self.scratch / f"templates-{case.__name__}"
                shutil.copytree(TEMPLATES, templates)
                earlier = self.scratch / f"earlier-{case.__name__}"
                earlier.mkdir()
                (earlier / "probes.json").write_text("{}")
                message = case(templates, earlier)
                before = file_digests(earlier)
                result = run_tool("--factor", FACTOR, "--templates", str(templates), "--out", str(earlier))
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertEqual(before, file_digests(earlier))
                self.assertEqual([], [p.name for p in self.scratch.iterdir() if ".tmp-" in p.name])


DATASETS = "datasets"
IDENTIFIERS = ("org.lumivor.sample.colin27", "org.lumivor.sample.colin27.packed",
               "org.lumivor.sample.colin27.enciphered", "org.lumivor.sample.prosections")


def probes():
    return json.loads((OUT / "probes.json").read_text())


def jws_parts(path):
    header, payload, signature = path.read_text().strip().split(".")
    decode = lambda part: base64.urlsafe_b64decode(part + "=" * (-len(part) % 4))  # noqa: E731
    return (header + "." + payload).encode("ascii"), json.loads(decode(header)), json.loads(decode(payload)), \
        decode(signature)


def sha1sums(folder, urls):
    """{url: the digest as sha1sum gives it, re-encoded as standard Base64}."""
    lines = subprocess.run(["sha1sum", "--", *urls], cwd=folder, capture_output=True, text=True,
                           check=True).stdout.splitlines()
    return {line[42:]: base64.b64encode(bytes.fromhex(line[:40])).decode("ascii") for line in lines}


def openssl(*arguments, data=None):
    return subprocess.run(["openssl", *arguments], input=data, capture_output=True)


def iv_mesh(text):
    """(vertex count, triangles) of an Inventor-style model as the tool
    writes it."""
    points, triangles = iv_arrays(text)
    return len(points), [tuple(triangle) for triangle in triangles.tolist()]


def iv_arrays(text):
    """(points n x 3, triangles m x 3) of an Inventor-style model."""
    def field(name):
        start = text.index(name + " [") + len(name) + 2
        return text[start:text.index("]", start)]
    points = np.array([[float(value) for value in line.split()] for line in field("point").split(",")
                       if line.strip()])
    indices = np.array([int(value) for value in field("coordIndex").replace(",", " ").split()])
    return points, indices.reshape(-1, 4)[:, :3]


def obj_arrays(text):
    """(points n x 3, triangles m x 3) of an OBJ model as the tool writes it."""
    points = [[float(value) for value in line.split()[1:]] for line in text.splitlines() if line.startswith("v ")]
    faces = [[int(corner.split("/")[0]) - 1 for corner in line.split()[1:]] for line in text.splitlines()
             if line.startswith("f ")]
    return np.array(points), np.array(faces)


def surface_samples(points, triangles, spacing):
    """Points on every triangle, no two neighbours further apart than
    `spacing` along its edges."""
    corners = points[triangles]
    longest = np.max(np.linalg.norm(corners - np.roll(corners, 1, axis=1), axis=2), axis=1)
    steps = np.maximum(1, np.ceil(longest / spacing)).astype(int)
    samples = [points]
    for count in np.unique(steps):
        chosen = corners[steps == count]
        weights = np.array([(i, j, count - i - j) for i in range(count + 1) for j in range(count + 1 - i)]) / count
        samples.append(np.einsum("wc,tcd->twd", weights, chosen).reshape(-1, 3))
    return np.concatenate(samples)


def boundary_distances(inside, offset, voxel_size, points, triangles):
    """(the largest distance of the model's surface from the boundary of the
    voxels `inside` ([z, y, x] at the voxel `offset`), the largest distance
    of a boundary face from the model's surface), in voxels. The boundary's
    distance field is the distance between voxel centres across it less half
    a voxel, which is exact across a face and longer across an edge or
    corner."""
    inside = np.pad(inside, 2)
    field = np.where(inside, 0.5 - ndimage.distance_transform_edt(inside),
                     ndimage.distance_transform_edt(~inside) - 0.5)
    samples = surface_samples(points / voxel_size - np.asarray(offset) + 2, triangles, 0.25)
    away = np.abs(ndimage.map_coordinates(field, samples[:, ::-1].T, order=1, mode="nearest"))
    faces = []
    for axis in range(3):
        step = np.zeros(3, dtype=int)
        step[axis] = 1
        ahead = np.roll(inside, -1, axis=2 - axis)
        crossing = np.argwhere(inside != ahead)[:, ::-1] + 0.5 * step
        faces.append(crossing)
    nearest, _ = spatial.cKDTree(samples).query(np.concatenate(faces))
    return float(away.max()), float(nearest.max())


class SampleDatasetsTest(unittest.TestCase):
    def setUp(self):
        self.root = OUT / DATASETS
        self.work = pathlib.Path(tempfile.mkdtemp(dir=SCRATCH))

    def manifests(self):
        """Every manifest that the certificate must accept, by a name."""
        found = {}
        for identifier in IDENTIFIERS:
            found[identifier] = self.root / identifier / "manifest.jwt"
            found[f"server {identifier}"] = self.root / "server" / "v3.6" / identifier / "manifest.jwt"
            found[f"disk {identifier}"] = self.root / "disk" / identifier / "manifest.jwt"
            found[f"chosen {identifier}"] = self.root / "chosen" / identifier / "manifest.xml"
        found["wrong hash"] = self.root / "manifest-wrong-hash.jwt"
        return found

    def verify(self, manifest):
        certificate = self.work / "certificate.der"
        certificate.write_bytes(base64.b64decode((self.root / "certificate.txt").read_text(), validate=True))
        public_key = openssl("x509", "-inform", "DER", "-in", str(certificate), "-pubkey", "-noout")
        self.assertEqual(public_key.returncode, 0, public_key.stderr)
        (self.work / "public.pem").write_bytes(public_key.stdout)
        signing_input, header, _, signature = jws_parts(manifest)
        self.assertEqual(header, {"alg": "RS512", "typ": "JWT"})
        (self.work / "input").write_bytes(signing_input)
        (self.work / "signature").write_bytes(signature)
        return openssl("dgst", "-sha512", "-verify", str(self.work / "public.pem"), "-signature",
                       str(self.work / "signature"), str(self.work / "input")).returncode == 0

    def test_certificate_verifies_every_manifest_but_the_other_keys(self):
        for name, manifest in self.manifests().items():
            with self.subTest(manifest=name):
                self.assertTrue(self.verify(manifest))
        self.assertFalse(self.verify(self.root / "manifest-other-key.jwt"))

    def test_manifests_list_every_file_with_its_size_and_hash(self):
        listed = probes()["datasets"]
        for name, manifest in self.manifests().items():
            if name == "wrong hash":
                continue
            with self.subTest(manifest=name):
                folder = manifest.parent
                _, _, payload, _ = jws_parts(manifest)
                entries = {entry["url"]: entry for entry in payload["files"]}
                present = sorted(p.relative_to(folder).as_posix() for p in folder.rglob("*")
                                 if p.is_file() and p != manifest)
                self.assertEqual(sorted(entries), present)
                self.assertIn("lumivor-dataset.json", entries)
                self.assertEqual(sorted(entries), sorted(listed[name.split()[-1]]["files"]))
                hashes = sha1sums(folder, sorted(entries))
                for url, entry in entries.items():
                    self.assertEqual(entry["size"], (folder / url).stat().st_size, url)
                    self.assertEqual(entry["hash"], hashes[url], url)
        _, _, damaged, _ = jws_parts(self.root / "manifest-wrong-hash.jwt")
        hashes = sha1sums(self.root / IDENTIFIERS[0], [entry["url"] for entry in damaged["files"]])
        wrong = [entry["url"] for entry in damaged["files"] if entry["hash"] != hashes[entry["url"]]]
        self.assertEqual(wrong, ["structure-map.json"])

    def test_every_label_has_a_closed_model_with_the_listed_counts(self):
        records = probes()["models"]
        self.assertEqual(sorted(int(i) for i in records), list(range(1, 117)) + [probes()["skinModelId"]])
        models = self.root / IDENTIFIERS[0] / "models"
        for identifier, record in records.items():
            if not record["file"].endswith(".iv"):
                continue
            with self.subTest(model=record["file"]):
                vertices, triangles = iv_mesh((models / record["file"]).read_text())
                self.assertEqual((vertices, len(triangles)), (record["vertices"], record["triangles"]))
                directed = [(t[i], t[(i + 1) % 3]) for t in triangles for i in range(3)]
                # Closed and consistently turned: every edge once each way.
                self.assertEqual(len(set(directed)), len(directed))
                self.assertEqual(set(directed), {(b, a) for a, b in directed})

    def test_models_are_simplified_and_lie_within_a_voxel_of_their_regions(self):
        """Both ways: the surface from the boundary of its label's voxels (or
        of the head, for the skin), and that boundary from the surface; and
        all together in at most half the triangles of marching cubes'
        staircase of the same voxels."""
        make = importlib.import_module("make-sample-dataset")
        _, atlas, head, _ = make.read_sources(TEMPLATES)
        labels = grid.label_pool(atlas, int(FACTOR), make.ATLAS_LABELS)
        head = grid.mean_pool(head, int(FACTOR))
        models = self.root / IDENTIFIERS[0] / "models"
        triangle_count, staircase_count = 0, 0
        for identifier, record in probes()["models"].items():
            with self.subTest(model=record["file"]):
                text = (models / record["file"]).read_text()
                points, triangles = iv_arrays(text) if record["file"].endswith(".iv") else obj_arrays(text)
                if int(identifier) == probes()["skinModelId"]:
                    region, inside = head, meshes.skin_inside(head)
                else:
                    region, inside = labels, labels.voxels == int(identifier)
                surface_away, boundary_away = boundary_distances(inside, region.offset, region.voxel_size, points,
                                                                 triangles)
                self.assertLessEqual(surface_away, 1.0)
                self.assertLessEqual(boundary_away, 1.0)
                triangle_count += len(triangles)
                staircase_count += len(measure.marching_cubes(np.pad(inside, 1).astype(np.float32), level=0.5)[1])
        self.assertLessEqual(triangle_count, staircase_count // 2)

    def test_assimp_reads_the_obj_models_to_the_listed_counts(self):
        models = self.root / IDENTIFIERS[0] / "models"
        objs = {i: r for i, r in probes()["models"].items() if r["file"].endswith(".obj")}
        self.assertEqual(sorted(int(i) for i in objs), list(range(10, 117, 10)))
        for identifier, record in objs.items():
            with self.subTest(model=record["file"]):
                self.assertTrue((models / record["file"].replace(".obj", ".mtl")).exists())
                info = subprocess.run(["assimp", "info", str(models / record["file"])], capture_output=True,
                                      text=True, check=True).stdout
                counts = {key: int(value) for key, value in re.findall(r"^(Vertices|Faces):\s+(\d+)", info, re.M)}
                self.assertEqual(counts, {"Vertices": record["vertices"], "Faces": record["triangles"]})

    def test_openssl_deciphers_the_enciphered_files(self):
        iteration_count = re.search(r"iterationCount = (\d+);",
                                    (REPOSITORY / "io" / "cNEEncryptionKey.h").read_text()).group(1)
        plain = self.root / IDENTIFIERS[0]
        cases = [(IDENTIFIERS[2], "mask.enc", plain / "labels.vol"),
                 (IDENTIFIERS[2], "models/m0001.enc", plain / "models" / "m0001.iv"),
                 (IDENTIFIERS[3], "frontal/m0007.iv.enc", plain / "models" / "m0007.iv")]
        for identifier, name, expected in cases:
            with self.subTest(file=f"{identifier}/{name}"):
                folder = self.root / identifier
                description = json.loads((folder / "lumivor-dataset.json").read_text())
                salt = (folder / description["encryptionKeySalt"]).read_bytes()
                self.assertEqual(len(salt), 8)
                phrase = description["partialKeyIdentifier"] + ":" + description["partialKey"]
                derived = openssl("kdf", "-keylen", "32", "-kdfopt", "digest:SHA256", "-kdfopt", f"pass:{phrase}",
                                  "-kdfopt", f"hexsalt:{salt.hex()}", "-kdfopt", f"iter:{iteration_count}",
                                  "PBKDF2")
                key = derived.stdout.decode().strip().replace(":", "").lower()
                data = (folder / name).read_bytes()
                self.assertEqual(data[:8], b"ZEMCRYPT")
                version, algorithm, key_size, iterations = struct.unpack_from("<HBBI", data, 8)
                self.assertEqual((version, algorithm, key_size, iterations, data[16:24]),
                                 (1, 1, 32, int(iteration_count), salt))
                length = struct.unpack_from("<Q", data, 40)[0]
                self.assertEqual(len(data), 48 + length + 32)
                mac = lambda hexkey, payload: openssl("dgst", "-sha256", "-mac", "HMAC", "-macopt",  # noqa: E731
                                                      f"hexkey:{hexkey}", "-binary", data=payload).stdout
                self.assertEqual(mac(mac(key, b"authentication").hex(), data[:48 + length]), data[48 + length:])
                deciphered = openssl("enc", "-d", "-aes-256-cbc", "-K", key, "-iv", data[24:40].hex(),
                                     data=data[48:48 + length])
                self.assertEqual(deciphered.returncode, 0, deciphered.stderr)
                self.assertEqual(deciphered.stdout, expected.read_bytes())

    def test_descriptions_name_files_that_exist(self):
        for identifier in IDENTIFIERS:
            with self.subTest(dataset=identifier):
                folder = self.root / identifier
                description = json.loads((folder / "lumivor-dataset.json").read_text())
                self.assertEqual(description["identifier"], identifier)
                self.assertEqual(description["datasetVersion"], "3.6")
                self.assertEqual((folder / description["thumbnail"]).read_bytes()[:8], b"\x89PNG\r\n\x1a\n")
                named = [description[key] for key in ("maskVolume", "models", "colorTable",
                                                      "structureIdentifiableObjectIdMap", "encryptionKeySalt")
                         if key in description]
                for volume in description.get("colorVolumes", []) + [description.get("colorVolume")]:
                    if volume:
                        named.append(volume["file"] if isinstance(volume, dict) else volume)
                for name in named:
                    archive, _, entry = name.partition(".zip/")
                    if entry:
                        with zipfile.ZipFile(folder / (archive + ".zip")) as opened:
                            self.assertEqual(opened.read(entry), (self.root / IDENTIFIERS[0] / entry).read_bytes())
                    else:
                        self.assertTrue((folder / name).is_file(), name)
                pins = description.get("pins", "")
                pin_files = sorted((folder / pins).glob("*.json")) if pins.endswith("/") else \
                    [folder / pins] if pins else []
                for pin_file in pin_files:
                    document = json.loads(pin_file.read_text())
                    self.assertEqual(document["version"], "1.0")
                    self.assertTrue(document["pins"])
                for prosection in description.get("prosections", []):
                    document = json.loads((folder / prosection).read_text())
                    self.assertTrue((folder / prosection).parent.joinpath(document["pins"]).is_file())
                    for model in document["models"]:
                        self.assertTrue((folder / prosection).parent.joinpath(model["name"]).is_file())
        plain = json.loads((self.root / IDENTIFIERS[0] / "lumivor-dataset.json").read_text())
        self.assertEqual(sorted(p.name for p in (self.root / IDENTIFIERS[0] / "pins").iterdir()),
                         ["cortex.json", "deep.json", "notes.txt"])
        self.assertEqual(plain["defaultState"]["state"]["dataset"]["identifier"], IDENTIFIERS[0])

    def test_packed_models_hold_the_loose_model_files(self):
        data = (self.root / IDENTIFIERS[1] / "models.pak").read_bytes()
        self.assertEqual(data[:14], b"ZEM_PackedFile")
        count, = struct.unpack_from("<I", data, 14)
        position, entries = 18, {}
        for _ in range(count):
            length, = struct.unpack_from("<H", data, position)
            name = data[position + 2:position + 2 + length].decode("utf-8")
            offset, size = struct.unpack_from("<QQ", data, position + 2 + length)
            entries[name] = data[offset:offset + size]
            position += 2 + length + 16
        loose = self.root / IDENTIFIERS[0] / "models"
        expected = {p.name: p.read_bytes() for p in loose.iterdir() if p.name != "models.json"}
        self.assertEqual(sorted(entries), sorted(expected))
        for name, content in expected.items():
            self.assertEqual(entries[name], content, name)

    def test_default_colours_follow_the_colour_table_along_the_term_database(self):
        folder = self.root / IDENTIFIERS[0]
        table = json.loads((folder / "colors.json").read_text())
        self.assertEqual(table["typeColors"]["type"], "part-of")
        first = lambda items: {int(k): v for item in items for k, v in list(item.items())[:1]}  # noqa: E731
        objects, types = first(table["colors"]), first(table["typeColors"]["colors"])
        documents = REPOSITORY / "resources" / "data" / "termdb"
        parent = {}
        for relation in json.loads((documents / "part-of.json").read_text())["relationships"]:
            for part in relation["parts"]:
                parent.setdefault(part, relation["id"])
        structure_map = {int(k): v for k, v in json.loads((folder / "structure-map.json").read_text()).items()}
        expected = {}
        for structure, label in sorted(structure_map.items()):
            current, colour = structure, objects.get(label)
            while colour is None and current is not None:
                colour, current = types.get(current), parent.get(current)
            expected.setdefault(label, colour or [0, 0, 0, 0])
        listed = {int(k): v for k, v in probes()["defaultColors"].items()}
        self.assertEqual(listed, expected)
        self.assertEqual(sorted(listed), list(range(1, 117)))
        inherited = [label for label in listed if label not in objects]
        self.assertGreater(len(inherited), 100)
        self.assertTrue(all(colour[3] == 255 for colour in listed.values()))


class DefaultBookmarkPackTest(unittest.TestCase):
    def test_default_pack_holds_bookmarks_of_the_plain_dataset_with_their_thumbnails(self):
        plain = OUT / DATASETS / IDENTIFIERS[0]
        description = json.loads((plain / "lumivor-dataset.json").read_text())
        structure_map = json.loads((plain / "structure-map.json").read_text())
        with zipfile.ZipFile(OUT / "DefaultBookmarks.kbm") as archive:
            self.assertIsNone(archive.testzip())
            entries = archive.infolist()
            self.assertEqual(entries[0].filename, "bookmarks-v6.json")
            self.assertEqual(entries[0].compress_type, zipfile.ZIP_DEFLATED)
            document = json.loads(archive.read("bookmarks-v6.json"))
            states = document["favorites"]
            self.assertEqual(document["version"], "2.0")
            self.assertIn(len(states), (4, 5))
            folders = document["directory"]["directories"]
            self.assertEqual(len(folders), 2)
            self.assertNotIn("favorites", document["directory"])
            self.assertEqual(sorted(i for folder in folders for i in folder["favorites"]),
                             sorted(state["identifier"] for state in states))
            self.assertEqual([entry.filename for entry in entries[1:]],
                             [state["identifier"] + ".png" for state in states])
            for state, entry in zip(states, entries[1:]):
                with self.subTest(bookmark=state["name"]):
                    self.assertEqual(state["version"], "3.0")
                    self.assertTrue(state["description"])
                    self.assertEqual(state["thumbnail"], entry.filename)
                    self.assertEqual(state["state"]["dataset"],
                                     {"identifier": IDENTIFIERS[0], "version": description["version"]})
                    anatomy = state["state"]["anatomy"]
                    self.assertTrue(anatomy["highlighted"])
                    for structure in anatomy["highlighted"] + anatomy["visible"]:
                        self.assertIn(str(structure), structure_map)
                    self.assertEqual(sorted(state["state"]["planes"]), ["coronal", "sagittal", "transverse"])
                    self.assertEqual(sorted(state["state"]["3D"]["camera"]),
                                     ["centerOfRotation", "position", "target", "up", "viewPlaneDimensions"])
                    self.assertEqual(entry.compress_type, zipfile.ZIP_STORED)
                    png = archive.read(entry)
                    self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
                    self.assertEqual(struct.unpack(">II", png[16:24]), (640, 360))


class LessonReader(html.parser.HTMLParser):
    """What the lesson page holds: the regions it names (structure ids and
    text), the bookmarks its buttons apply, the addresses it refers to, the
    character set it declares and its scripts."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.regions, self.bookmarks, self.addresses, self.scripts = [], [], [], []
        self.charset, self.language = None, None
        self._region, self._script = None, None

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag == "html":
            self.language = attributes.get("lang")
        if tag == "meta" and "charset" in attributes:
            self.charset = attributes["charset"]
        if "data-structures" in attributes:
            self._region = [attributes["data-structures"].split(), ""]
        if "data-bookmark" in attributes:
            self.bookmarks.append(attributes["data-bookmark"])
        for name in ("href", "src"):
            if name in attributes:
                self.addresses.append((tag, attributes[name]))
        if tag == "script":
            self._script = ""

    def handle_data(self, data):
        if self._region is not None:
            self._region[1] += data
        if self._script is not None:
            self._script += data

    def handle_endtag(self, tag):
        if tag == "li" and self._region is not None:
            self.regions.append((self._region[0], self._region[1].strip()))
            self._region = None
        if tag == "script":
            self.scripts.append(self._script)
            self._script = None


class SampleLessonTest(unittest.TestCase):
    def setUp(self):
        self.reader = LessonReader()
        self.reader.feed((OUT / "lessons" / "index.html").read_bytes().decode("utf-8"))
        self.reader.close()

    def test_lesson_names_only_regions_of_the_structure_map_by_their_term_names(self):
        structure_map = json.loads((OUT / DATASETS / IDENTIFIERS[0] / "structure-map.json").read_text())
        sys.path.insert(0, str(HERE))
        import termdb_documents
        names = {s["id"]: s["names"]["en"][0]
                 for s in termdb_documents.expand(termdb_documents.load_table(termdb_documents.TABLE))}
        self.assertGreater(len(self.reader.regions), 40)
        named = [structure for structures, _ in self.reader.regions for structure in structures]
        self.assertEqual(len(named), len(set(named)))
        for structures, text in self.reader.regions:
            with self.subTest(region=text):
                for structure in structures:
                    self.assertIn(structure, structure_map)
                    self.assertEqual(names[int(structure)], text)

    def test_lesson_applies_only_bookmarks_of_the_default_pack(self):
        with zipfile.ZipFile(OUT / "DefaultBookmarks.kbm") as archive:
            identifiers = {state["identifier"]
                           for state in json.loads(archive.read("bookmarks-v6.json"))["favorites"]}
        self.assertTrue(self.reader.bookmarks)
        self.assertEqual(len(self.reader.bookmarks), len(set(self.reader.bookmarks)))
        for identifier in self.reader.bookmarks:
            self.assertIn(identifier, identifiers)
        script = "".join(self.reader.scripts)
        self.assertIn('createPromise("getFavorites"', script.replace("callProgram(", "createPromise("))
        self.assertIn('createPromise("applyFavorite"', script.replace("callProgram(", "createPromise("))

    def test_lesson_is_one_english_utf8_page_without_outside_resources(self):
        self.assertEqual(self.reader.charset.lower(), "utf-8")
        self.assertEqual(self.reader.language, "en")
        for tag, address in self.reader.addresses:
            with self.subTest(address=address):
                self.assertEqual(tag, "a")
                self.assertNotRegex(address, r"^[A-Za-z][A-Za-z0-9+.-]*:|^//")
        links = [address for _, address in self.reader.addresses]
        self.assertIn("../DefaultBookmarks.kbm", links)
        self.assertIn("#", links)
        self.assertTrue((OUT / "DefaultBookmarks.kbm").is_file())


if __name__ == "__main__":
    unittest.main()
