"""The colour table of the sample datasets, in its object form: "colors" for
a few labels and "typeColors" along part-of for the lobes and the other
parents of the atlas regions, so that most default colours are inherited.
`default_colours` works them out as the program does, for the probe list.
"""

NO_COLOUR = (0, 0, 0, 0)

# Object colours by mask label: hippocampi, amygdalae and the deep grey nuclei.
OBJECT_COLOURS = {
    37: (230, 200, 60, 255), 38: (230, 200, 60, 255),
    41: (220, 90, 60, 255), 42: (220, 90, 60, 255),
    71: (90, 160, 220, 255), 72: (90, 160, 220, 255),
    73: (200, 110, 200, 255), 74: (200, 110, 200, 255),
    75: (150, 110, 210, 255), 76: (150, 110, 210, 255),
    77: (240, 150, 110, 255), 78: (240, 150, 110, 255),
}

# Colours by structure, inherited along part-of: the cerebral hemispheres
# (for the regions directly under them), the cerebellar hemispheres, the
# lobes and the vermis; left and right alike.
TYPE_COLOURS = {
    400: (205, 180, 170, 255), 401: (205, 180, 170, 255),
    402: (150, 185, 140, 255), 403: (150, 185, 140, 255),
    404: (225, 160, 150, 255), 405: (225, 160, 150, 255),
    406: (160, 190, 225, 255), 407: (160, 190, 225, 255),
    408: (235, 205, 140, 255), 409: (235, 205, 140, 255),
    410: (180, 160, 220, 255), 411: (180, 160, 220, 255),
    412: (140, 205, 195, 255), 413: (140, 205, 195, 255),
    3322: (120, 170, 110, 255),
}


def colour_table_json():
    def listed(colours):
        return [{str(identifier): list(colour)} for identifier, colour in sorted(colours.items())]
    return {"colors": listed(OBJECT_COLOURS), "typeColors": {"type": "part-of", "colors": listed(TYPE_COLOURS)}}


def default_colours(structure_map, part_of_parent):
    """{object id: colour}: for each structure of the map in ascending id, an
    object without a colour yet takes the object colour, else the type colour
    of the structure or of its nearest part-of ancestor that has one, else no
    colour."""
    defaults = {}
    for structure, label in sorted(structure_map.items()):
        if label in defaults:
            continue
        colour = OBJECT_COLOURS.get(label)
        current = structure
        while colour is None and current is not None:
            colour = TYPE_COLOURS.get(current)
            current = part_of_parent.get(current)
        defaults[label] = colour or NO_COLOUR
    return defaults
