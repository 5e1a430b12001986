#!/usr/bin/env bash
# Compiles each C++ source on its own, syntax only, with the flags a build
# without unity batches gives it: a source that uses what another file of its
# unity batch included passes the unity build and fails here.
#
#   tools/check-sources.sh [--compiler clang|gcc] [--jobs N] [--since REV] [FILE...]
#
# Without files it checks every .cpp of the tree; with --since REV the .cpp
# files that changed since REV, and the .cpp files of the folders whose
# headers changed (a header's users are not known without a build; its
# folder's sources are the usual ones). The compile commands come from a
# configured, unbuilt tree in build/sources-<compiler> (the tree has no
# generated headers, so nothing needs building first). Prints each failing
# file with the compiler's first errors and exits non-zero if any failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
compiler=clang
since=""
jobs=$(nproc)
files=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --compiler) compiler=$2; shift 2 ;;
        --since) since=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
        *) files+=("$1"); shift ;;
    esac
done
# Warnings are errors with clang, as in the test builds; GCC warns of more
# (dangling else in the test macros, a test fixture's member of a file-local
# type) in code that no gating build compiles with it: there only errors count.
case "$compiler" in
    clang) cc=clang; cxx=clang++; werror=ON ;;
    gcc) cc=gcc; cxx=g++; werror=OFF ;;
    *) echo "check-sources: --compiler takes clang or gcc, not '$compiler'" >&2; exit 2 ;;
esac

if [[ -n "$since" ]]; then
    mapfile -t changed < <(git -C "$root" diff --name-only --diff-filter=d "$since" -- '*.cpp' '*.h')
    for path in "${changed[@]}"; do
        case "$path" in
            *.cpp) files+=("$path") ;;
            *.h) while IFS= read -r source; do files+=("$source"); done \
                    < <(git -C "$root" ls-files -- "$(dirname "$path")/*.cpp") ;;
        esac
    done
    if [[ ${#files[@]} -eq 0 ]]; then
        echo "check-sources: no C++ source changed since $since"
        exit 0
    fi
fi

build="$root/build/sources-$compiler"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
      -DCMAKE_UNITY_BUILD=OFF -DCMAKE_BUILD_TYPE=Release -DLUMIVOR_WARNINGS_AS_ERRORS=$werror \
      -DLUMIVOR_BENCHMARKS=ON >/dev/null

python3 - "$build/compile_commands.json" "$root" "$jobs" "${files[@]}" <<'EOF'
import concurrent.futures
import json
import os
import pathlib
import shlex
import subprocess
import sys

database, root = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
jobs = int(sys.argv[3])
wanted = {str((root / f).resolve()) for f in sys.argv[4:]}
commands = {}
for entry in json.loads(database.read_text()):
    source = str(pathlib.Path(entry["directory"], entry["file"]).resolve())
    if not source.endswith(".cpp") or (wanted and source not in wanted):
        continue
    # One command a source: a source built into several targets has the
    # same flags in each but for the target's own definitions.
    commands.setdefault(source, entry)
missing = sorted(wanted - commands.keys())
for source in missing:
    print(f"check-sources: {source} is in no target of the build", file=sys.stderr)


def check(source):
    entry = commands[source]
    words = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
    # Drop the launcher (cmake -E env ... ccache) and the output: everything
    # before the compiler, and "-o <object>".
    while words and not os.path.basename(words[0]).startswith(("clang", "g++", "gcc", "c++")):
        words.pop(0)
    out = []
    skip = False
    for word in words:
        if skip:
            skip = False
            continue
        if word in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if word in ("-MD", "-MMD"):
            continue
        out.append(word)
    result = subprocess.run(out + ["-fsyntax-only"], cwd=entry["directory"],
                            capture_output=True, text=True)
    return source, result.returncode, result.stderr


failed = 0
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for source, code, errors in pool.map(check, sorted(commands)):
        if code != 0:
            failed += 1
            first = "\n".join(line for line in errors.splitlines() if "error" in line)[:2000]
            print(f"FAILED {os.path.relpath(source, root)}\n{first}\n")
print(f"check-sources: {len(commands) - failed} of {len(commands)} sources compile on their own")
sys.exit(1 if failed or missing else 0)
EOF
