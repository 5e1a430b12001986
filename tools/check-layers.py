#!/usr/bin/env python3
"""Checks the layering of the source tree; prints each fault and fails on any.

A module is a folder whose CMakeLists.txt calls lumivor_module(). The layers
are the modules in the order the root CMakeLists.txt adds them, lowest first;
an area of the host layer (host/<area>/, added by
host/CMakeLists.txt) sits on the host layer. Each module's README.md
lists what it may include ("May include: `core`, `host`").

Faults:
- a module declares a folder that is not below it;
- a file includes a header of a module that its README does not declare;
- a library source includes another module's detail/ or tests/ headers, or
  testing/;
- a library links (lumivor_module DEPS/PRIVATE_DEPS, target_link_libraries)
  a module its README does not declare, or includes a module that its links
  do not reach;
- a library source outside host includes an operating-system header;
- a header of ours includes a third-party library's header.
The include root is the source tree for every module; this check, not the
include path, keeps the layers apart.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".c"}
# Files below these subfolders of a module belong to its test, benchmark and
# fuzz executables, not to its library.
EXECUTABLE_FOLDERS = {"tests", "bench", "fuzz", "tools"}
# The folder of test support that any module's executables may include.
TESTING = "testing"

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


def source_dirs(folder, target):
    """The subfolders that lumivor_module's SOURCE_DIRS adds to the library:
    library code even where the name is that of an executable folder
    (scene/tools holds the 3D manipulator)."""
    dirs = set()
    for args in cmake_calls(read(ROOT / folder / "CMakeLists.txt"), "lumivor_module"):
        if args and args[0] == target:
            keyword = None
            for arg in args[1:]:
                if arg.isupper():
                    keyword = arg
                elif keyword == "SOURCE_DIRS":
                    dirs.add(arg)
    return dirs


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
    """The module whose folder holds the included path (the deepest one)."""
    best = None
    for folder in modules:
        if include.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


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


def library_links(folder, target):
    """The lumivor_* targets the folder's library links."""
    links = set()
    text = read(ROOT / folder / "CMakeLists.txt")
    for args in cmake_calls(text, "lumivor_module"):
        if args and args[0] == target:
            keyword = None
            for arg in args[1:]:
                if arg.isupper():
                    keyword = arg
                elif keyword in ("DEPS", "PRIVATE_DEPS"):
                    links.add(arg)
    for args in cmake_calls(text, "target_link_libraries"):
        if args and args[0] == target:
            links.update(arg for arg in args[1:] if not arg.isupper())
    return {link for link in links if link.startswith("lumivor_")}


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

    links = {folder: library_links(folder, target) for folder, target in modules.items()}
    library_dirs = {folder: source_dirs(folder, target) for folder, target in modules.items()}
    for folder, targets in links.items():
        for link in sorted(targets):
            linked = by_target.get(link)
            if linked is None:
                continue  # a helper library of tests, not a module
            if not covers(allowed[folder], linked, folder):
                faults.append(f"{folder}/CMakeLists.txt: links {link}, but its README does not declare `{linked}`")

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
            inner = path.relative_to(base).parts
            # A file of a nested module is that module's.
            if owner(relative, modules) != folder:
                continue
            # Test support is built into test executables only, which link
            # what it uses.
            folders = inner[1:-1] if inner[0] in library_dirs[folder] else inner[:-1]
            in_library = not EXECUTABLE_FOLDERS.intersection(folders) and folder != TESTING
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
                if target == folder:
                    continue
                if target == TESTING:
                    if in_library:
                        faults.append(f"{where}: a library includes test support")
                    continue
                if not covers(allowed[folder], target, folder):
                    faults.append(f"{where}: `{target}` is not declared in {folder}/README.md")
                    continue
                rest = include[len(target) + 1:].split("/")
                if in_library and rest[0] in ("detail",) + tuple(EXECUTABLE_FOLDERS) \
                        and rest[0] not in library_dirs[target]:
                    faults.append(f"{where}: {rest[0]}/ headers belong to `{target}` alone")
                if in_library and target not in reachable:
                    faults.append(f"{where}: {modules[folder]} does not link {modules[target]}")

    for fault in faults:
        print(fault)
    if faults:
        print(f"check-layers: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
