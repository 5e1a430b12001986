"""The program's built-in term database, made from the authored table.

anatomy-terms.json holds every structure once: a paired row stands for the
left structure (its id) and the right one (id + 1), with one name and the
side as a field. This module turns the table into the documents the program
carries ("morphidex.json", the six relationship files, the four
"MorphidexTerms.json", the views and the version-5 structure map), byte for
byte the same on every run, and can grow the database for benchmarks by
copying the brain's subtree under new parents.
"""

import argparse
import json
import os
import shutil
import sys
import tempfile

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "anatomy-terms.json")
# The program's resources, where the documents are committed.
COMMITTED = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                                         "resources", "data", "termdb"))

# The relationship files in the order the program loads them, with the key
# under which a parent lists its children. "layer.json" is not built in.
RELATIONSHIPS = [
    ("part-of", "parts"),
    ("branch", "branches"),
    ("regional", "regions"),
    ("systemic", "systems"),
    ("tissue", "tissues"),
    ("group", "members"),
]
LANGUAGES = ["ja", "pt-BR", "zh-Hans", "es-MX"]
# The resource folder of each terms file, by the language's code.
TERMS_FOLDERS = {"ja": "ja", "pt-BR": "pt-BR", "zh-Hans": "zh-Hans", "es-MX": "es-MX"}
# Identifiers the walks of the program can relate: 1 to 14,999.
HIGHEST_ID = 14999


class TableError(Exception):
    pass


def load_table(path=TABLE):
    with open(path, encoding="utf-8") as file:
        return json.load(file)


def expand(table):
    """The structures of the table, one per side: a list of dicts with id,
    names (language -> [name, short name]), side, the table row's parents
    resolved to structure ids per type, and the types it is a parent in."""
    rows = table["structures"]
    by_id = {}
    for row in rows:
        ids = [row["id"], row["id"] + 1] if row.get("pair") else [row["id"]]
        for structure_id in ids:
            if structure_id in by_id or not 0 < structure_id <= HIGHEST_ID:
                raise TableError(f"identifier {structure_id} is taken or out of range")
            by_id[structure_id] = row
    structures = []
    for row in rows:
        sides = [("left", row["id"]), ("right", row["id"] + 1)] if row.get("pair") else [(None, row["id"])]
        for side, structure_id in sides:
            parents = {}
            for type_id, parent_id in row.get("parents", {}).items():
                parent = by_id.get(parent_id)
                if parent is None:
                    raise TableError(f"{structure_id} names the unknown parent {parent_id}")
                if parent.get("pair"):
                    if side is None:
                        raise TableError(f"{structure_id} has no side but its {type_id} parent {parent_id} has")
                    parent_id = parent_id + (1 if side == "right" else 0)
                parents[type_id] = parent_id
            structures.append({
                "id": structure_id,
                "names": row["names"],
                "side": side,
                "parents": parents,
                "parent_of": [type_id for type_id, _ in RELATIONSHIPS if type_id in row],
            })
    return structures


def grow(structures, count):
    """Adds copies of the brain's part-of subtree, with the relationships of
    each copied structure, until the database holds count structures (at
    most HIGHEST_ID); each copy hangs under a new parent of its own, and new
    identifiers fill the gaps from 1 up. Within a copy, every structure also
    lists its first two parts as branches, so that every type has
    relationships to walk."""
    count = min(count, HIGHEST_ID)
    by_id = {s["id"]: s for s in structures}
    children = {}
    for s in structures:
        if "part-of" in s["parents"]:
            children.setdefault(s["parents"]["part-of"], []).append(s["id"])
    brain = 3321
    order = []
    pending = list(reversed(children.get(brain, [])))
    while pending:
        structure_id = pending.pop()
        order.append(structure_id)
        pending.extend(reversed(children.get(structure_id, [])))

    free = (i for i in range(1, HIGHEST_ID + 1) if i not in by_id)
    grown = list(structures)
    copy = 0
    while len(grown) < count:
        copy += 1
        new_ids = {brain: next(free)}
        grown.append({
            "id": new_ids[brain],
            "names": {lang: [f"{names[0]} [{copy}]"] for lang, names in by_id[brain]["names"].items()},
            "side": None,
            "parents": {"part-of": 3320, "regional": 3391},
            "parent_of": ["part-of", "branch"],
        })
        branches = {}
        for original in order:
            if len(grown) >= count:
                break
            source = by_id[original]
            new_ids[original] = next(free)
            parents = {type_id: new_ids.get(parent, parent) for type_id, parent in source["parents"].items()}
            part_of = parents["part-of"]
            if branches.setdefault(part_of, 0) < 2:
                branches[part_of] += 1
                parents["branch"] = part_of
            grown.append({
                "id": new_ids[original],
                "names": {lang: [f"{names[0]} [{copy}]"] + names[1:] for lang, names in source["names"].items()},
                "side": source["side"],
                "parents": parents,
                "parent_of": list(source["parent_of"]),
            })
    return grown


def dump_lines(items, opening, closing):
    """A JSON array written one element a line, for files people diff."""
    lines = [json.dumps(item, ensure_ascii=False) for item in items]
    return opening + "\n" + ",\n".join(lines) + "\n" + closing


def make_documents(table, count=None):
    """File name -> text of every document; the terms files under their
    language's folder."""
    structures = expand(table)
    if count is not None:
        structures = grow(structures, count)
    documents = {}

    elements = []
    for s in structures:
        name = s["names"]["en"]
        element = {"id": s["id"], "name": name[0]}
        if len(name) > 1:
            element["shortName"] = name[1]
        if s["side"]:
            element["side"] = s["side"]
        elements.append(element)
    documents["morphidex.json"] = dump_lines(elements, "[", "]\n")

    for type_id, key in RELATIONSHIPS:
        parents = {}
        for s in structures:
            if type_id in s["parent_of"]:
                parents.setdefault(s["id"], [])
        for s in structures:
            parent = s["parents"].get(type_id)
            if parent is not None:
                parents.setdefault(parent, []).append(s["id"])
        # Parents in the order of the structures file.
        entries = [{"id": s["id"], key: parents[s["id"]]} for s in structures if s["id"] in parents]
        documents[f"{type_id}.json"] = dump_lines(
            entries, '{"relationship": "%s", "relationships": [' % type_id, "]}\n")

    for language in LANGUAGES:
        terms = []
        for s in structures:
            names = s["names"].get(language)
            if not names:
                continue
            term = {"id": s["id"], "name": names[0]}
            if len(names) > 1:
                term["shortName"] = names[1]
            terms.append(term)
        documents[f"{TERMS_FOLDERS[language]}/MorphidexTerms.json"] = dump_lines(
            terms, '{"language": "%s", "terms": [' % language, "]}\n")

    regions = table["regions"]
    view = [{"structure": structure_id, "relationships": regions["relationships"], "comment": comment}
            for structure_id, comment in regions["view"]]
    header = {k: regions[k] for k in ("name", "nameId", "requireRelationship", "filterRelationship")}
    documents["regions.json"] = dump_lines(
        view, json.dumps(header, ensure_ascii=False)[:-1] + ', "view": [', "]}\n")
    documents["systems.json"] = json.dumps(table["systems"], ensure_ascii=False) + "\n"
    documents["v5-structure-to-v6-structure-map.json"] = json.dumps(table["v5Map"]) + "\n"
    return documents


def write_documents(out, count=None, table_path=TABLE):
    """Writes every document below out through a scratch folder renamed at
    the end, so that an interrupted run leaves the old set whole."""
    documents = make_documents(load_table(table_path), count)
    parent = os.path.dirname(os.path.abspath(out)) or "."
    os.makedirs(parent, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix=".termdb-", dir=parent)
    try:
        for name, text in documents.items():
            path = os.path.join(scratch, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as file:
                file.write(text)
        if os.path.isdir(out):
            shutil.rmtree(out)
        os.rename(scratch, out)
    except BaseException:
        shutil.rmtree(scratch, ignore_errors=True)
        raise
    return sorted(documents)


def differences(folder, table_path=TABLE):
    """The names of the documents that differ from (or are missing in)
    folder, against a fresh generation."""
    documents = make_documents(load_table(table_path))
    changed = []
    for name, text in sorted(documents.items()):
        path = os.path.join(folder, name)
        try:
            with open(path, encoding="utf-8", newline="") as file:
                if file.read() != text:
                    changed.append(name)
        except FileNotFoundError:
            changed.append(name)
    return changed


def run(arguments):
    """The terms step: make-sample-dataset.py terms [--out DIR] [--scale N]
    [--check DIR]."""
    parser = argparse.ArgumentParser(prog="make-sample-dataset.py terms",
                                     description="Writes the built-in term database documents from the table.")
    parser.add_argument("--out", default=str(COMMITTED),
                        help="folder to make (replaced when it exists); the program's resources by default")
    parser.add_argument("--scale", type=int, help="grow the database to this many structures (benchmarks)")
    parser.add_argument("--check", metavar="DIR", help="only compare DIR with what the table gives")
    options = parser.parse_args(arguments)
    try:
        if options.check:
            changed = differences(options.check)
            for name in changed:
                print(f"{os.path.join(options.check, name)} differs from what the table gives; "
                      f"run tools/sample-data/make-sample-dataset.py terms", file=sys.stderr)
            return 1 if changed else 0
        if options.scale is not None and options.scale > HIGHEST_ID:
            print(f"--scale {options.scale}: the program relates identifiers up to {HIGHEST_ID}; "
                  f"writing {HIGHEST_ID} structures", file=sys.stderr)
        names = write_documents(options.out, options.scale)
    except TableError as error:
        print(f"make-sample-dataset terms: {TABLE}: {error}", file=sys.stderr)
        return 1
    print(f"wrote {len(names)} documents to {options.out}")
    return 0
