"""The sample datasets: four dataset folders made from the sample volumes, the
structure models and the side files, each with its signed manifest, and the
layouts in which the manifest tests find them.

Under datasets/ of the output folder:
  <identifier>/                 a dataset folder: "lumivor-dataset.json", its
                                files and "manifest.jwt"
  server/v3.6/<identifier>/     the same as a content server serves it
  disk/<identifier>/            the same on a dataset disk ("manifest.jwt")
  chosen/<identifier>/          the same in a chosen folder ("manifest.xml",
                                a compact JWS despite the name)
  certificate.txt               the signing certificate's DER, standard Base64
  keys/                         the test keys (signing and another one)
  manifest-other-key.jwt        the plain dataset's manifest signed by the
                                other key
  manifest-wrong-hash.jwt       the same, signed by the right key, with one
                                wrong hash

The four datasets share leading identifier segments: the plain one (loose
models, streamed colour levels, default state), the packed one (mask in a
zip archive, models in a packed-file container), the enciphered one (mask
and models in encrypted containers) and a prosection dataset of two
prosections. The files of the dataset folders and layouts are hard links of
one another where the file system allows it.
"""
import hashlib
import io
import json
import os
import shutil
import zipfile

import cipher
import colortable
import manifests
import meshes
import pins
import thumbnail
from packedfiles import packed_bytes

DESCRIPTION = "lumivor-dataset.json"
SERVER_VERSION = "v3.6"
DATASET_VERSION = "3.6"
FORMAT_VERSION = "1.0"
SKIN_MODEL_ID = 200
# Every tenth label's model is written as OBJ with its MTL file.
OBJ_EVERY = 10

PLAIN = "org.lumivor.sample.colin27"
PACKED = "org.lumivor.sample.colin27.packed"
ENCIPHERED = "org.lumivor.sample.colin27.enciphered"
PROSECTIONS = "org.lumivor.sample.prosections"

# The key fields of the enciphered datasets. Test material: the datasets
# carry them in their descriptions, as the format has it.
KEY_IDENTIFIER = "lumivor-sample"
PARTIAL_KEY = "colin27-aal-test-key"
SALT_FILE = "salt.bin"

# The file whose hash the damaged manifest gets wrong.
WRONG_HASH_FILE = "structure-map.json"

KEY_FILES = {"signing": "signing-key.pem", "other": "other-key.pem"}

DATASET_PINS = {"cortex.json": (1, 2, 7), "deep.json": (37, 77)}
PROSECTION_PARTS = {
    "frontal": ("left-frontal-lobe", "Left frontal lobe", "Regions of the left frontal lobe.",
                (1, 3, 7, 10), 7),
    "cerebellum": ("cerebellum", "Cerebellum", "Lobules of the cerebellum and the vermis.",
                   (91, 92, 109), None),
}


def model_name(identifier):
    return f"m{identifier:04d}.obj" if identifier % OBJ_EVERY == 0 and identifier != SKIN_MODEL_ID \
        else f"m{identifier:04d}.iv"


def _write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def _write_json(path, value):
    _write(path, (json.dumps(value, indent=1, ensure_ascii=False) + "\n").encode("utf-8"))


def _link(source, target):
    target.parent.mkdir(parents=True, exist_ok=True)
    try:
        os.link(source, target)
    except OSError:
        shutil.copyfile(source, target)


def _link_tree(source, target, rename=None):
    for path in sorted(p for p in source.rglob("*") if p.is_file()):
        relative = path.relative_to(source).as_posix()
        _link(path, target / (rename or {}).get(relative, relative))


def load_keys(previous_folder):
    """The test keys of an earlier run into the same output folder, or new
    ones."""
    keys_folder = previous_folder / "datasets" / "keys"
    return {role: manifests.load_or_make_key(keys_folder / name) for role, name in KEY_FILES.items()}


class SampleModels:
    """The models of every label and the skin, their files and colours."""

    def __init__(self, label_meshes, skin, structures, label_names):
        self.meshes = dict(label_meshes)
        self.meshes[SKIN_MODEL_ID] = skin
        self.structures = structures
        self.label_names = label_names
        self.colours = colortable.default_colours(structures.structure_map, structures.part_of_parent)
        self._loose_files = None

    def comment(self, identifier):
        if identifier == SKIN_MODEL_ID:
            return "Lumivor sample model: the skin (outer surface of the Colin27 T1 with the scalp)"
        return f"Lumivor sample model: AAL label {identifier} ({self.label_names[identifier]})"

    def iv(self, identifier):
        return meshes.iv_text(self.meshes[identifier], self.comment(identifier))

    def files(self, identifier):
        """{file name: bytes} of one model as the loose models hold it."""
        name = model_name(identifier)
        if name.endswith(".iv"):
            return {name: self.iv(identifier)}
        stem = name[:-4]
        obj, mtl = meshes.obj_texts(self.meshes[identifier], stem, self.colours[identifier],
                                    self.comment(identifier))
        return {name: obj, stem + ".mtl": mtl}

    def loose_files(self):
        """{file name: bytes} of every model; made once, for the plain and
        the packed dataset."""
        if self._loose_files is None:
            self._loose_files = {}
            for identifier in sorted(self.meshes):
                self._loose_files.update(self.files(identifier))
        return self._loose_files

    def pin(self, owner, label):
        structure = self.structures.structure_of[label]
        return pins.pin_record(owner, structure, self.structures.names[structure], self.meshes[label],
                               self.colours[label])

    def probes(self):
        records = {}
        for identifier, mesh in sorted(self.meshes.items()):
            low, high = mesh.bounds
            records[str(identifier)] = {
                "file": model_name(identifier),
                "triangles": int(len(mesh.triangles)),
                "vertices": int(len(mesh.vertices)),
                "bounds": [[round(float(v), 4) for v in low], [round(float(v), 4) for v in high]],
            }
        return records


def _description(identifier, name, text, **keys):
    description = {"name": name, "description": text, "identifier": identifier, "version": FORMAT_VERSION,
                   "datasetVersion": DATASET_VERSION, "thumbnail": "thumbnail.png"}
    description.update(keys)
    return description


def _salt(identifier):
    return hashlib.sha256(identifier.encode("utf-8")).digest()[:cipher.SALT_SIZE]


def _key_fields():
    return {"partialKeyIdentifier": KEY_IDENTIFIER, "partialKey": PARTIAL_KEY, "encryptionKeySalt": SALT_FILE}


def _content_key(folder, identifier):
    """Writes the dataset's key salt and gives the derived key and the salt."""
    salt = _salt(identifier)
    _write(folder / SALT_FILE, salt)
    return cipher.derive_key(cipher.pass_phrase(KEY_IDENTIFIER, PARTIAL_KEY), salt), salt


def _side_files(folder, models, thumbnail_png):
    structure_map = {str(structure): label for structure, label in sorted(models.structures.structure_map.items())}
    _write_json(folder / "structure-map.json", structure_map)
    _write_json(folder / "colors.json", colortable.colour_table_json())
    _write(folder / "thumbnail.png", thumbnail_png)
    return {"structureIdentifiableObjectIdMap": "structure-map.json", "colorTable": "colors.json"}


def _default_state(identifier, structures):
    hippocampus = structures.structure_of[37]
    frontal_lobes = [structures.part_of_parent[structures.structure_of[label]] for label in (3, 4)]
    return {
        "identifier": "COLIN27-DEFAULT",
        "version": "3.0",
        "name": "Frontal lobes and the left hippocampus",
        "state": {
            "dataset": {"identifier": identifier, "version": FORMAT_VERSION},
            "anatomy": {"visible": frontal_lobes, "highlighted": [hippocampus]},
        },
    }


def _plain(folder, volumes, models, thumbnail_png):
    for name in ("color.vol", "color_2.vol", "color_4.vol", "labels.vol"):
        _link(volumes / name, folder / name)
    for name, data in models.loose_files().items():
        _write(folder / "models" / name, data)
    _write_json(folder / "models" / "models.json", {"skinModelId": SKIN_MODEL_ID})
    for name, labels in DATASET_PINS.items():
        _write_json(folder / "pins" / name, pins.pins_file([models.pin(f"{PLAIN}/{name}", label)
                                                            for label in labels]))
    _write(folder / "pins" / "notes.txt",
           b"Pins of the sample dataset, placed on the models' outermost vertices.\n")
    keys = _side_files(folder, models, thumbnail_png)
    return _description(
        PLAIN, "Colin27 brain (sample)", "The Colin27 T1 template with the 116 regions of the AAL atlas.",
        colorVolumes=[{"name": "T1", "file": "color.vol", "streamedLevels": 3}],
        maskVolume="labels.vol", models="models/models.json", pins="pins/",
        transverseOrientation={"right": "L", "up": "A"}, coronalOrientation={"right": "L", "up": "S"},
        sagittalOrientation={"right": "P", "up": "S"},
        defaultState=_default_state(PLAIN, models.structures), **keys)


def _zip_bytes(entries):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            archive.writestr(info, data)
    return buffer.getvalue()


def _packed(folder, volumes, models, thumbnail_png):
    _link(volumes / "color.vol", folder / "color.vol")
    _write(folder / "masks.zip", _zip_bytes([("labels.vol", (volumes / "labels.vol").read_bytes())]))
    _write(folder / "models.pak", packed_bytes(sorted(models.loose_files().items())))
    # Entry names give only the ids of Inventor-style models: the OBJ ones are listed.
    _write_json(folder / "models.json", {"file": "models.pak", "skinModelId": SKIN_MODEL_ID,
                                         "modelIds": sorted(models.meshes)})
    _write_json(folder / "pins" / "cortex.json",
                pins.pins_file([models.pin(f"{PACKED}/cortex.json", label) for label in DATASET_PINS["cortex.json"]]))
    keys = _side_files(folder, models, thumbnail_png)
    return _description(
        PACKED, "Colin27 brain, packed (sample)", "The plain sample dataset with its mask and models in archives.",
        colorVolume="color.vol", maskVolume="masks.zip/labels.vol", models="models.json",
        pins="pins/cortex.json", **keys)


def _enciphered(folder, volumes, models, thumbnail_png):
    key, salt = _content_key(folder, ENCIPHERED)
    _link(volumes / "color.vol", folder / "color.vol")
    _write(folder / "mask.enc", cipher.encrypted_container(key, salt, (volumes / "labels.vol").read_bytes(),
                                                            "mask.enc"))
    for identifier in sorted(models.meshes):
        name = f"m{identifier:04d}.enc"
        _write(folder / "models" / name, cipher.encrypted_container(key, salt, models.iv(identifier), name))
    _write_json(folder / "models" / "models.json", {"skinModelId": SKIN_MODEL_ID})
    keys = _side_files(folder, models, thumbnail_png)
    return _description(
        ENCIPHERED, "Colin27 brain, enciphered (sample)",
        "The plain sample dataset with its mask and models in encrypted containers.",
        colorVolume="color.vol", maskVolume="mask.enc", models="models/models.json", **_key_fields(), **keys)


def _prosections(folder, models, thumbnail_png):
    key, salt = _content_key(folder, PROSECTIONS)
    _write(folder / "thumbnail.png", thumbnail_png)
    listed = []
    for part, (identifier, name, text, labels, enciphered) in PROSECTION_PARTS.items():
        entries = []
        for label in labels:
            for file_name, data in models.files(label).items():
                if label == enciphered:
                    file_name += ".enc"
                    data = cipher.encrypted_container(key, salt, data, file_name)
                _write(folder / part / file_name, data)
                if not file_name.endswith(".mtl"):
                    entries.append({"name": file_name})
        _write_json(folder / part / "pins.json",
                    pins.pins_file([models.pin(f"{PROSECTIONS}/{part}", label) for label in labels[:2]]))
        _write_json(folder / part / "prosection.json",
                    {"identifier": identifier, "name": name, "description": text, "models": entries,
                     "pins": "pins.json"})
        listed.append(f"{part}/prosection.json")
    return _description(
        PROSECTIONS, "Colin27 prosections (sample)", "Two prosections of regions of the AAL atlas.",
        prosections=listed, **_key_fields())


def _failure_manifests(root, folder, name, files, keys):
    """The dataset's manifest signed by the other key, and signed by the
    right one with a wrong hash."""
    _write(root / "manifest-other-key.jwt", manifests.signed_manifest(keys["other"], name, files))
    damaged = [dict(entry) for entry in files]
    wrong = next(entry for entry in damaged if entry["url"] == WRONG_HASH_FILE)
    wrong["hash"] = manifests.sha1_base64(b"not " + (folder / WRONG_HASH_FILE).read_bytes())
    _write(root / "manifest-wrong-hash.jwt", manifests.signed_manifest(keys["signing"], name, damaged))


def write_datasets(out, t1, head, label_meshes, structures, label_names, keys):
    """Writes datasets/ into the output folder `out`, whose volume files are
    written already; the thumbnail shows the T1 `t1`, the skin is the
    surface of the T1 with the scalp `head`. Gives the probe list's records
    of the models, the default colours and the datasets."""
    root = out / "datasets"
    skin = meshes.skin_mesh(head)
    models = SampleModels(label_meshes, skin, structures, label_names)
    triangles = sum(len(mesh.triangles) for mesh in models.meshes.values())
    print(f"models: {len(models.meshes)} ({len(label_meshes)} labels and the skin), {triangles} triangles, "
          f"skin {len(skin.triangles)}")
    thumbnail_png = thumbnail.png_bytes(thumbnail.middle_axial_slice(t1))

    makers = [(PLAIN, lambda f: _plain(f, out, models, thumbnail_png)),
              (PACKED, lambda f: _packed(f, out, models, thumbnail_png)),
              (ENCIPHERED, lambda f: _enciphered(f, out, models, thumbnail_png)),
              (PROSECTIONS, lambda f: _prosections(f, models, thumbnail_png))]
    for role, name in KEY_FILES.items():
        _write(root / "keys" / name, manifests.key_pem(keys[role]))
    _write(root / "certificate.txt", manifests.certificate_der_base64(keys["signing"]).encode("ascii"))

    records = {}
    for identifier, make in makers:
        folder = root / identifier
        description = make(folder)
        _write_json(folder / DESCRIPTION, description)
        files = manifests.file_entries(folder)
        _write(folder / manifests.MANIFEST, manifests.signed_manifest(keys["signing"], description["name"], files))
        _link_tree(folder, root / "server" / SERVER_VERSION / identifier)
        _link_tree(folder, root / "disk" / identifier)
        _link_tree(folder, root / "chosen" / identifier, rename={manifests.MANIFEST: "manifest.xml"})
        records[identifier] = {"folder": f"datasets/{identifier}", "name": description["name"],
                               "files": [entry["url"] for entry in files]}
        if identifier == PLAIN:
            _failure_manifests(root, folder, description["name"], files, keys)
        print(f"{identifier}: {len(files)} files")

    return {
        "models": models.probes(),
        "skinModelId": SKIN_MODEL_ID,
        "defaultColors": {str(label): list(colour) for label, colour in sorted(models.colours.items())},
        "structureMap": {str(s): label for s, label in sorted(structures.structure_map.items())},
        "datasets": records,
        "manifests": {"certificate": "datasets/certificate.txt", "otherKey": "datasets/manifest-other-key.jwt",
                      "wrongHash": "datasets/manifest-wrong-hash.jwt", "wrongHashFile": WRONG_HASH_FILE,
                      "dataset": PLAIN},
    }
