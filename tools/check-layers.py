#!/usr/bin/env python3
"""Checks the layering of the source tree; prints each fault and fails on any.

A module is a folder whose CMakeLists.txt calls lumivor_module(). The layers
are the modules in the order the root CMakeLists.txt adds them, lowest first;
an area of the host layer (host/<area>/, added by host/CMakeLists.txt) sits on
the host layer. Each module's README.md lists what it may include ("May
include: `core`, `host`").

Every file of a module is one of four kinds, by the folders on its path
inside the module:
- test code: below a tests/, bench/ or fuzz/ folder; built into the module's
  own test, benchmark and fuzz executables;
- test support: below a testing/ folder; helpers that the module offers to
  its own test code and to that of the layers above it (the top-level
  testing/ folder is test support that sits above the host layer, whose
  own testing/ it builds on, and below every other layer);
- private library code: below a detail/ folder;
- program code: the program's entry (app/lumivor/, linked by the
  executable) and the web-process entry (html/webprocess/, compiled into the
  web-process modules); held to its module's README like library code, but
  not to the library's links;
- library code: everything else.

Faults:
- a module declares a folder that is not below it;
- any file includes a header of a module that its README does not declare;
- a file includes another module's private library code or test code, or
  library code includes test support or test code (its own included);
- test support includes test code;
- a file of the host layer includes the top-level testing/ folder;
- a library links (lumivor_module DEPS/PRIVATE_DEPS, target_link_libraries)
  a module its README does not declare, or includes a module that its links
  do not reach; the same for the test, benchmark and fuzz executables'
  links (TEST_DEPS, target_link_libraries);
- library code outside host includes an operating-system header;
- a library header of ours includes a third-party library's header.
The include root is the source tree for every module; this check, not the
include path, keeps the layers apart.

The rooms of the app (app/<room>/, one library) are held to an order of
their own, the one app/README.md lists ("Rooms, lowest first: `app/core`,
..."); each room's README lists the rooms it may include. Every file of a
room, its tests, test support, benchmarks and fuzz targets included, is
held to it. Faults:
- a room's README declares a room that is not below it, or has no "May
  include" line;
- a file includes a header of another room that its room's README does not
  declare, or another room's detail/ headers.
The other folders of app/ (the program's end-to-end test and benchmarks)
sit above every room and are held to their README's list of rooms.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".c"}
TEST_CODE_FOLDERS = {"tests", "bench", "fuzz"}
SUPPORT_FOLDER = "testing"
PRIVATE_FOLDER = "detail"
# The folder of test support that sits below every layer.
TESTING = "testing"
# The folders of code that an executable or a loadable module builds, not
# the module's library.
PROGRAM_FOLDERS = ("app/lumivor/", "html/webprocess/")

# Operating-system and system-library headers: only the host layer's own
# sources see them.
OS_HEADERS = re.compile(
    r"^(unistd\.h|fcntl\.h|dlfcn\.h|poll\.h|pthread\.h|signal\.h|spawn\.h|syslog\.h|dirent\.h|"
    r"sys/|linux/|X11/|EGL/|GL/|GLES|epoxy/|openssl/|curl/|unicode/)")
# Libraries of a folder's own work: only .cpp files include them, never a
# header of ours (a header needing a JSON value includes json_fwd.hpp).
THIRD_PARTY_HEADERS = re.compile(
    r"^(zlib\.h|png\.h|jpeglib\.h|tinyxml2\.h|nlohmann/json\.hpp|cairo|pango/|harfbuzz/|hb\.h|"
    r"ft2build\.h|fontconfig/|gdk-pixbuf/|glib|polyclipping/|clipper\.hpp|curl/|openssl/|unicode/|"
    r"X11/|EGL/|GL/|epoxy/|assimp/)")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def read(path):
    return path.read_text(encoding="utf-8", errors="replace")


def strip_cmake_comments(text):
    return re.sub(r"#[^\n]*", "", text)


def cmake_calls(text, command):
    """The argument lists of every call of `command` (no nested parentheses)."""
    for match in re.finditer(r"\b" + command + r"\s*\(([^)]*)\)", strip_cmake_comments(text)):
        yield match.group(1).split()


def find_modules():
    """{folder: library target} for every folder that calls lumivor_module()."""
    modules = {}
    for cmake in ROOT.rglob("CMakeLists.txt"):
        folder = cmake.parent.relative_to(ROOT).as_posix()
        if folder.startswith("build"):
            continue
        for args in cmake_calls(read(cmake), "lumivor_module"):
            modules[folder] = args[0]
    return modules


def layer_order(modules):
    """The modules lowest first, as the root CMakeLists.txt adds them."""
    added = [args[0] for args in cmake_calls(read(ROOT / "CMakeLists.txt"), "add_subdirectory")]
    order = [folder for folder in added if folder in modules and folder != TESTING]
    # Areas of the host layer share its place.
    rank = {folder: index for index, folder in enumerate(order)}
    for folder in modules:
        if folder not in rank and folder.startswith("host/"):
            rank[folder] = rank["host"]
    return rank


def declared(folder, modules):
    """The module folders named in backticks on the README's "May include" text."""
    readme = ROOT / folder / "README.md"
    if not readme.exists():
        return None
    text = read(readme)
    at = text.find("May include")
    if at < 0:
        return None
    names = set(re.findall(r"`([^`]+)`", text[at:]))
    return {name for name in names if name in modules}


def owner(include, modules):
    """The module whose folder holds the path (the deepest one)."""
    best = None
    for folder in modules:
        if include.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def kind(folder, path):
    """What a file of the module `folder` is: "test" code, test "support",
    "private" library code or "library" code."""
    if folder == TESTING:
        return "support"
    if path.startswith(PROGRAM_FOLDERS):
        return "program"
    parts = set(path[len(folder) + 1:].split("/")[:-1])
    if parts & TEST_CODE_FOLDERS:
        return "test"
    if SUPPORT_FOLDER in parts:
        return "support"
    if PRIVATE_FOLDER in parts:
        return "private"
    return "library"


def covers(allowed, target, including):
    """Whether a declared folder set admits the module `target`. An area of the
    host layer is admitted with the host layer it sits on, except to another
    area of it: areas name each other explicitly."""
    for folder in allowed:
        if target == folder:
            return True
        if target.startswith(folder + "/") and not including.startswith(folder + "/"):
            return True
    return False


def module_links(folder, target):
    """The lumivor_* targets that the module's library links, and those that
    its test, benchmark and fuzz executables link."""
    library, executables = set(), set()
    text = read(ROOT / folder / "CMakeLists.txt")
    for args in cmake_calls(text, "lumivor_module"):
        if args and args[0] == target:
            keyword = None
            for arg in args[1:]:
                if arg.isupper():
                    keyword = arg
                elif keyword in ("DEPS", "PRIVATE_DEPS"):
                    library.add(arg)
                elif keyword == "TEST_DEPS":
                    executables.add(arg)
    for args in cmake_calls(text, "target_link_libraries"):
        if not args:
            continue
        named = {arg for arg in args[1:] if not arg.isupper()}
        if args[0] == target:
            library.update(named)
        elif args[0].startswith(target + "_"):
            executables.update(named)
    keep = lambda links: {link for link in links if link.startswith("lumivor_")}
    return keep(library), keep(executables)


# The library built of rooms, and where it lists their order.
ROOMS_OF = "app"
ROOM_ORDER_LINE = "Rooms, lowest first:"


def room_order():
    """The rooms lowest first, as app/README.md lists them."""
    text = read(ROOT / ROOMS_OF / "README.md")
    at = text.find(ROOM_ORDER_LINE)
    if at < 0:
        return None
    line = text[at:].split("\n\n", 1)[0]
    return re.findall(r"`([^`]+)`", line)


def room_faults():
    """The faults of the app's rooms against their order (see above)."""
    faults = []
    order = room_order()
    if not order:
        return [f"{ROOMS_OF}/README.md: no \"{ROOM_ORDER_LINE}\" line naming the rooms in their order"]
    rank = {room: index for index, room in enumerate(order)}
    base = ROOT / ROOMS_OF
    folders = sorted(f"{ROOMS_OF}/{entry.name}" for entry in base.iterdir()
                     if entry.is_dir() and any(path.suffix in SOURCE_SUFFIXES for path in entry.rglob("*")))
    for room in order:
        if room not in folders:
            faults.append(f"{ROOMS_OF}/README.md: lists `{room}`, which is not a folder of sources")
    allowed = {}
    for folder in folders:
        readme = ROOT / folder / "README.md"
        text = read(readme) if readme.exists() else ""
        at = text.find("May include")
        if at < 0:
            if folder in rank:
                faults.append(f"{folder}/README.md: no \"May include\" line naming the rooms it may include")
            allowed[folder] = set()
            continue
        names = {name for name in re.findall(r"`([^`]+)`", text[at:]) if name in rank}
        for name in sorted(names):
            # A folder beside the rooms sits above every one of them.
            if name == folder or folder in rank and rank[name] >= rank[folder]:
                faults.append(f"{folder}/README.md: declares `{name}`, which is not a room below it")
        allowed[folder] = names
    for folder in folders:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(ROOT).as_posix()
            for bracket, include in INCLUDE.findall(read(path)):
                if bracket == "<" or not include.startswith(ROOMS_OF + "/"):
                    continue
                target = "/".join(include.split("/")[:2])
                if target == folder or target not in rank:
                    continue
                where = f"{relative}: #include \"{include}\""
                if target not in allowed[folder]:
                    faults.append(f"{where}: `{target}` is not declared in {folder}/README.md")
                elif PRIVATE_FOLDER in include[len(target) + 1:].split("/")[:-1]:
                    faults.append(f"{where}: detail/ headers belong to `{target}` alone")
    return faults


def main():
    modules = find_modules()
    by_target = {target: folder for folder, target in modules.items()}
    rank = layer_order(modules)
    faults = []

    allowed = {}
    for folder in modules:
        names = declared(folder, modules)
        if names is None:
            faults.append(f"{folder}/README.md: no \"May include\" line naming the folders it may include")
            names = set()
        allowed[folder] = names
        if folder in rank:
            for name in sorted(names):
                if name == TESTING or name not in rank or rank[name] >= rank[folder] and not folder.startswith(name + "/"):
                    faults.append(f"{folder}/README.md: declares `{name}`, which is not a layer below it")

    links, executable_links = {}, {}
    for folder, target in modules.items():
        links[folder], executable_links[folder] = module_links(folder, target)
    for folder in sorted(modules):
        for what, targets in (("links", links[folder]), ("links to its executables", executable_links[folder])):
            for link in sorted(targets):
                linked = by_target.get(link)
                if linked is None or linked == folder or linked == TESTING:
                    continue  # a helper library of tests, not a module
                if not covers(allowed[folder], linked, folder):
                    faults.append(f"{folder}/CMakeLists.txt: {what} {link}, but its README does not declare `{linked}`")

    def reach(folder, seen=None):
        seen = set() if seen is None else seen
        for link in links.get(folder, ()):
            linked = by_target.get(link)
            if linked and linked not in seen:
                seen.add(linked)
                reach(linked, seen)
        return seen

    for folder in sorted(modules):
        base = ROOT / folder
        reachable = reach(folder)
        for path in sorted(base.rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(ROOT).as_posix()
            # A file of a nested module is that module's.
            if owner(relative, modules) != folder:
                continue
            including = kind(folder, relative)
            in_library = including in ("library", "private")
            for bracket, include in INCLUDE.findall(read(path)):
                where = f"{relative}: #include {bracket}{include}{'>' if bracket == '<' else chr(34)}"
                if bracket == "<":
                    if in_library and folder != "host" and not folder.startswith("host/") \
                            and OS_HEADERS.match(include):
                        faults.append(f"{where}: only the host layer includes operating-system headers")
                    if path.suffix in (".h", ".hpp") and THIRD_PARTY_HEADERS.match(include) \
                            and in_library:
                        faults.append(f"{where}: a third-party header in a header of ours")
                    continue
                target = owner(include, modules)
                if target is None:
                    continue  # relative to the including file
                included = kind(target, include)
                if target == TESTING and (folder == "host" or folder.startswith("host/")):
                    faults.append(f"{where}: the top-level testing/ sits above the host layer, "
                                  "whose tests take their support from host/testing/")
                    continue
                if target != folder and target != TESTING and not covers(allowed[folder], target, folder):
                    faults.append(f"{where}: `{target}` is not declared in {folder}/README.md")
                    continue
                if included == "test" and (target != folder or including != "test"):
                    faults.append(f"{where}: test code of `{target}` belongs to its own test executables")
                elif included == "private" and target != folder:
                    faults.append(f"{where}: detail/ headers belong to `{target}` alone")
                elif included == "support" and in_library:
                    faults.append(f"{where}: a library includes test support")
                elif in_library and target != folder and target not in reachable:
                    faults.append(f"{where}: {modules[folder]} does not link {modules[target]}")

    faults += room_faults()

    for fault in faults:
        print(fault)
    if faults:
        print(f"check-layers: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
