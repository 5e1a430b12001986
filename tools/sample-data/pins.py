"""Pins files: {"version": "1.0", "pins": [...]}, each pin in the record form
that the program writes, placed on a structure's model: at the vertex
farthest from the model's centre, pointing along that vertex's normal."""
import uuid

import numpy as np

PINS_VERSION = "1.0"
# Pin identifiers are made from this and the pin's place, so they stay the
# same from run to run.
PIN_NAMESPACE = uuid.UUID("6f1c52a8-1d5e-4b8a-9a57-3c1d2f0e7b11")


def pin_record(owner, structure_id, name, mesh, colour):
    """The pin of one structure; `owner` names the pins file's place."""
    centre = mesh.vertices.mean(axis=0)
    tip = int(np.argmax(np.linalg.norm(mesh.vertices - centre, axis=1)))
    return {
        "pinId": str(uuid.uuid5(PIN_NAMESPACE, f"{owner}/{structure_id}")),
        "structureId": structure_id,
        "isStructureAvailable": True,
        "position": [round(float(value), 4) for value in mesh.vertices[tip]],
        "direction": [round(float(value), 5) for value in mesh.normals[tip]],
        "color": list(colour[:3]),
        "label": {"name": name, "visible": True, "isStructureText": True},
    }


def pins_file(records):
    return {"version": PINS_VERSION, "pins": records}
