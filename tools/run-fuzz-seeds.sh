#!/usr/bin/env bash
# Runs every libFuzzer executable (*_fuzz_*) of a build folder once over the
# seeds of its own fuzz/ folder (every folder under fuzz/seeds/ beside its
# source): each seed is executed once, nothing is mutated, so the run is
# short and its outcome does not vary. A seed that crashes a target, or trips
# a sanitizer, fails the run.
#   tools/run-fuzz-seeds.sh <build folder>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
mapfile -t targets < <(find "$build" -type f -name 'lumivor_*_fuzz_*' -perm -u+x | sort)
if [[ ${#targets[@]} -eq 0 ]]; then
    echo "No fuzz executables in $build" >&2
    exit 1
fi
for target in "${targets[@]}"; do
    name=$(basename "$target")
    source=$(find "$root" -path "$root/build" -prune -o -path "*/fuzz/${name##*_fuzz_}.cpp" -print | head -n 1)
    if [[ -z $source ]]; then
        echo "No source for $name" >&2
        exit 1
    fi
    seeds=()
    if [[ -d $(dirname "$source")/seeds ]]; then
        mapfile -t seeds < <(find "$(dirname "$source")/seeds" -mindepth 1 -maxdepth 1 -type d | sort)
    fi
    echo "== $name (${#seeds[@]} seed folders)"
    # The first folder is where libFuzzer would keep new inputs: never the
    # seeds. Without seeds the empty input still runs once.
    mkdir -p "$build/corpus/$name"
    "$target" -runs=0 -timeout=60 "$build/corpus/$name" "${seeds[@]}" >"$build/$name.log" 2>&1 || {
        cat "$build/$name.log" >&2
        exit 1
    }
done
echo "${#targets[@]} fuzz executables ran over their seeds"
