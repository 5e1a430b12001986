"""The term database's structures of the atlas labels, from the authored
table of the built-in term database (anatomy-terms.json): a paired row's
left structure is its id, the right one id + 1."""
import json

import termdb_documents
from errors import SampleDataError


class AtlasStructures:
    """structure_of: {label: structure id}; part_of_parent: {structure id:
    its part-of parent}; names: {structure id: English name}."""

    def __init__(self, structure_of, part_of_parent, names):
        self.structure_of = structure_of
        self.part_of_parent = part_of_parent
        self.names = names

    @property
    def structure_map(self):
        """{structure id: object id (the label)}."""
        return {structure: label for label, structure in self.structure_of.items()}


def atlas_structures(label_names, table_path=termdb_documents.TABLE):
    try:
        table = termdb_documents.load_table(table_path)
        structures = termdb_documents.expand(table)
    except FileNotFoundError:
        raise SampleDataError(f"{table_path}: file not found (the term database's table)")
    except (json.JSONDecodeError, KeyError, TypeError, termdb_documents.TableError) as error:
        raise SampleDataError(f"{table_path}: not a term table ({error})")
    rows = {row["aal"]: row for row in table["structures"] if "aal" in row}
    structure_of = {}
    for label, label_name in sorted(label_names.items()):
        base, side = label_name, None
        if label_name[-2:] in ("_L", "_R"):
            base, side = label_name[:-2], label_name[-1]
        row = rows.get(base)
        if row is None or bool(row.get("pair")) != (side is not None):
            raise SampleDataError(f"{table_path}: no structure for the atlas label {label} ({label_name})")
        structure_of[label] = row["id"] + (1 if side == "R" else 0)
    part_of_parent = {s["id"]: s["parents"]["part-of"] for s in structures if "part-of" in s["parents"]}
    names = {s["id"]: s["names"]["en"][0] for s in structures}
    return AtlasStructures(structure_of, part_of_parent, names)
