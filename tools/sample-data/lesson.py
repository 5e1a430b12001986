"""The sample lesson "lessons/index.html": one HTML5 page in English about
the brain regions of the plain sample dataset, for the program's lesson
view. Four sections (the lobes, the deep grey nuclei, the limbic structures,
the cerebellum) list the atlas regions of each, named from the term
database; a section that the default pack shows has a button applying that
bookmark by its identifier. A list of the user's own bookmarks is filled
through the lesson pane's "getFavorites", each with a button that calls
"applyFavorite". The page links to the default pack (the lesson view does
not load bookmark packs) and has a same-page link ending in "#". No outside
resources: the styles and the script are in the page, and its calls go
through the page bridge, `zemAPI.createPromise(name, args)`."""
import html

from bookmarkpack import PACK_NAME

LESSON_FOLDER = "lessons"
LESSON_NAME = "index.html"

# Part-of parents in the term table (the left one at the id, the right one
# at id + 1, the vermis alone).
FRONTAL_LOBE, PARIETAL_LOBE, TEMPORAL_LOBE, OCCIPITAL_LOBE, LIMBIC_LOBE = 404, 406, 408, 410, 412
CEREBRAL_HEMISPHERE, CEREBELLAR_HEMISPHERE, VERMIS = 400, 402, 3322
# The grey matter deep in each hemisphere, left structures (the caudate
# nucleus, putamen, globus pallidus and thalamus); the insula, part of the
# hemisphere too, is cortex and belongs to none of the sections.
DEEP_GREY_NUCLEI = (308, 310, 312, 314)


def _part_of(*parents):
    return lambda structure, parent: parent in parents


def _pairs(*lefts):
    return lambda structure, parent: structure in lefts or structure - 1 in lefts

# (anchor, title, introduction, groups of (heading, which structures), the
# default pack's bookmark and its button's label).
SECTIONS = [
    ("lobes", "The lobes",
     "Each cerebral hemisphere is divided into lobes by its deep sulci. The sample's atlas divides the "
     "cortex of each lobe into gyri and areas, each present in both hemispheres.",
     [("Frontal lobe", _part_of(FRONTAL_LOBE, FRONTAL_LOBE + 1)),
      ("Parietal lobe", _part_of(PARIETAL_LOBE, PARIETAL_LOBE + 1)),
      ("Temporal lobe", _part_of(TEMPORAL_LOBE, TEMPORAL_LOBE + 1)),
      ("Occipital lobe", _part_of(OCCIPITAL_LOBE, OCCIPITAL_LOBE + 1))],
     ("SAMPLE-FRONTAL-LOBES", "Show the frontal lobes")),
    ("deep-grey-nuclei", "The deep grey nuclei",
     "Below the cortex, masses of grey matter relay and shape what passes between the cortex and the rest "
     "of the brain: the basal nuclei take part in movement and habit, the thalamus relays the senses.",
     [("Basal nuclei and thalamus", _pairs(*DEEP_GREY_NUCLEI))], None),
    ("limbic-structures", "The limbic structures",
     "On the medial side of each hemisphere the limbic lobe curves around the corpus callosum. Its "
     "structures serve memory and emotion.",
     [("Limbic lobe", _part_of(LIMBIC_LOBE, LIMBIC_LOBE + 1))],
     ("SAMPLE-HIPPOCAMPI", "Show the hippocampi")),
    ("cerebellum", "The cerebellum",
     "Behind the brainstem, the cerebellum coordinates movement. The atlas divides its two hemispheres and "
     "the vermis between them into lobules.",
     [("Cerebellar hemispheres", _part_of(CEREBELLAR_HEMISPHERE, CEREBELLAR_HEMISPHERE + 1)),
      ("Vermis", _part_of(VERMIS))],
     ("SAMPLE-CEREBELLUM", "Show the cerebellum")),
]

STYLE = """
body { font-family: sans-serif; margin: 0 auto; max-width: 46em; padding: 1em 1.5em; color: #1f2428;
       line-height: 1.45; }
h1 { font-size: 1.6em; margin-bottom: 0.2em; }
h2 { font-size: 1.25em; border-bottom: 1px solid #d0d7de; padding-bottom: 0.2em; margin-top: 1.6em; }
h3 { font-size: 1em; margin-bottom: 0.2em; }
ul.regions { columns: 2; margin-top: 0.2em; }
button { font: inherit; padding: 0.2em 0.8em; margin: 0.2em 0; cursor: pointer; }
#bookmarks li { margin: 0.3em 0; }
#bookmarks img { width: 64px; height: 36px; vertical-align: middle; margin-right: 0.5em; }
.note { color: #57606a; font-size: 0.9em; }
"""

SCRIPT = """
"use strict";
function callProgram(name, args) {
    if (typeof zemAPI === "undefined")
        return Promise.reject(new Error("not in the program"));
    return zemAPI.createPromise(name, args);
}
function applyBookmark(identifier) {
    callProgram("applyFavorite", identifier).catch(function () {});
}
function showBookmarks() {
    var list = document.getElementById("bookmarks");
    callProgram("getFavorites").then(function (bookmarks) {
        list.textContent = "";
        if (bookmarks.length === 0) {
            list.appendChild(document.createElement("li")).textContent = "You have no bookmarks yet.";
            return;
        }
        bookmarks.forEach(function (bookmark) {
            var item = list.appendChild(document.createElement("li"));
            if (bookmark.thumbnail) {
                var picture = item.appendChild(document.createElement("img"));
                picture.src = bookmark.thumbnail;
                picture.alt = "";
            }
            var button = item.appendChild(document.createElement("button"));
            button.type = "button";
            button.textContent = bookmark.name;
            button.addEventListener("click", function () { applyBookmark(bookmark.id); });
        });
        document.title = "Brain regions of the sample (" + bookmarks.length + " bookmarks)";
    }).catch(function () {
        list.textContent = "";
        list.appendChild(document.createElement("li")).textContent =
            "Your bookmarks show here when this page is opened in Lumivor.";
    });
}
document.addEventListener("DOMContentLoaded", function () {
    document.querySelectorAll("button[data-bookmark]").forEach(function (button) {
        button.addEventListener("click", function () { applyBookmark(button.dataset.bookmark); });
    });
    showBookmarks();
});
"""


def _regions(structures, chosen):
    """(structure ids, name) of the atlas regions a group holds, in label
    order, a region of both hemispheres once with its left and right
    structures."""
    regions = {}
    for _, structure in sorted(structures.structure_of.items()):
        if chosen(structure, structures.part_of_parent.get(structure)):
            regions.setdefault(structures.names[structure], []).append(structure)
    return [(ids, name) for name, ids in regions.items()]


def lesson_html(structures, pack_identifiers):
    """The page as text. structures: the atlas structures (structures.py);
    pack_identifiers: the default pack's bookmark identifiers, of which the
    section buttons may only name these."""
    text = html.escape
    parts = ["<!DOCTYPE html>", '<html lang="en">', "<head>", '<meta charset="utf-8">',
             '<meta name="viewport" content="width=device-width, initial-scale=1">',
             "<title>Brain regions of the sample</title>", "<style>" + STYLE + "</style>",
             "<script>" + SCRIPT + "</script>", "</head>", '<body id="top">',
             "<h1>Brain regions of the sample</h1>",
             '<p>This lesson walks through the regions of the Colin27 brain that the sample dataset labels with '
             'the AAL atlas. Each button shows a bookmark of the default bookmark pack in the 3D view and the '
             'cross-sections.</p>', "<nav><ul>"]
    parts += [f'<li><a href="#{anchor}">{text(title)}</a></li>' for anchor, title, *_ in SECTIONS]
    parts += ["</ul></nav>"]
    for anchor, title, introduction, groups, bookmark in SECTIONS:
        parts += [f'<section id="{anchor}">', f"<h2>{text(title)}</h2>", f"<p>{text(introduction)}</p>"]
        for heading, chosen in groups:
            parts += [f"<h3>{text(heading)}</h3>", '<ul class="regions">']
            parts += [f'<li data-structures="{" ".join(map(str, ids))}">{text(name)}</li>'
                      for ids, name in _regions(structures, chosen)]
            parts += ["</ul>"]
        if bookmark is not None:
            identifier, label = bookmark
            if identifier not in pack_identifiers:
                raise ValueError(f"the default pack has no bookmark {identifier}")
            parts += [f'<p><button type="button" data-bookmark="{identifier}">{text(label)}</button></p>']
        parts += ["</section>"]
    parts += ['<section id="your-bookmarks">', "<h2>Your bookmarks</h2>",
              "<p>The views you saved yourself; a button shows one of them.</p>",
              '<ul id="bookmarks"><li>Loading your bookmarks...</li></ul>', "</section>",
              '<section id="more">', "<h2>More bookmarks</h2>",
              f'<p class="note">The default pack, <a href="../{PACK_NAME}">{PACK_NAME}</a>, is imported from the '
              "bookmarks popup; the lesson does not open bookmark packs.</p>",
              '<p><a href="#">Back to the top</a></p>', "</section>", "</body>", "</html>", ""]
    return "\n".join(parts)


def write_lesson(folder, structures, pack_identifiers):
    target = folder / LESSON_FOLDER
    target.mkdir(parents=True, exist_ok=True)
    (target / LESSON_NAME).write_text(lesson_html(structures, pack_identifiers), encoding="utf-8")
