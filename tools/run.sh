#!/usr/bin/env bash
# Builds the optimised program (clang and unity builds, as the tests are
# built, without tests), makes the full sample datasets once and runs the
# program on them with a profile of its own under build/run/, so that the
# sample never touches the user's own settings, datasets or caches. The
# arguments are the program's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-packages.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=48 \
      -DLUMIVOR_TESTS=OFF -DLUMIVOR_BENCHMARKS=OFF
cmake --build "$root/build/release"
program="$root/build/release/app/lumivor"

# The full sample set, as the benchmarks' target lumivor_sample_data_full
# makes it: only when it is missing or older than the tool.
samples="$root/build/sample-data/full"
tool="$root/tools/sample-data"
if [[ ! -f "$samples/probes.json" ]] ||
   [[ -n $(find "$tool" -maxdepth 1 \( -name '*.py' ! -name 'test_*' -o -name anatomy-terms.json \) \
           -newer "$samples/probes.json" -print -quit) ]]; then
    /usr/bin/python3 -B "$tool/make-sample-dataset.py" --factor 1 --bench-volume --out "$samples"
fi

# The sample's default bookmark pack beside the program, where its first
# start finds it.
ln -f "$samples/DefaultBookmarks.kbm" "$(dirname "$program")/DefaultBookmarks.kbm"
# The sample lesson too: the lesson view's local index, "lessons/index.html"
# of the program's folder.
mkdir -p "$(dirname "$program")/lessons"
ln -f "$samples/lessons/index.html" "$(dirname "$program")/lessons/index.html"

# The profile: settings, datasets and caches of the program's own.
profile="$root/build/run"
export XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" XDG_CACHE_HOME="$profile/cache"
# Below the company and the product's name, as the program names them.
settings="$XDG_CONFIG_HOME/Korvane/Quillmere 6"
datasets="$XDG_DATA_HOME/Korvane/Quillmere 6"
mkdir -p "$settings" "$datasets" "$XDG_CACHE_HOME"
# The plain Colin27 dataset first: the one the program opens.
identifiers=(org.lumivor.sample.colin27 org.lumivor.sample.colin27.packed
             org.lumivor.sample.colin27.enciphered org.lumivor.sample.prosections)
for identifier in "${identifiers[@]}"; do
    # Hard links, made again whenever the sample set was made again; the
    # program checks each dataset against its signed manifest.
    if ! cmp -s "$samples/datasets/$identifier/manifest.jwt" "$datasets/$identifier/manifest.jwt"; then
        rm -rf "${datasets:?}/$identifier"
        cp -al "$samples/datasets/$identifier" "$datasets/$identifier"
    fi
done
# The datasets and the sample's certificate, which its manifests are signed
# for, written into the preferences, keeping whatever else the program
# stored there.
/usr/bin/python3 - "$settings/preferences-v6.json" "$samples/datasets/certificate.txt" "${identifiers[@]}" <<'PYTHON'
import json, os, sys
path, certificate, identifiers = sys.argv[1], sys.argv[2], sys.argv[3:]
preferences = {}
if os.path.exists(path):
    with open(path, encoding="utf-8") as stored:
        preferences = json.load(stored)
preferences["datasets"] = [{"id": identifier} for identifier in identifiers]
with open(certificate, encoding="ascii") as text:
    preferences["secureDocumentCertificateKey"] = text.read().strip()
with open(path + ".new", "w", encoding="utf-8") as written:
    json.dump(preferences, written, indent=2)
os.replace(path + ".new", path)
PYTHON

if [[ ! -x "$program" ]]; then
    echo "Built the libraries and the sample datasets' profile; the program itself is not there yet." >&2
    exit 1
fi
if [[ -z "${DISPLAY:-}" ]]; then
    echo "No X display (\$DISPLAY is empty). To run the program on a virtual screen:" >&2
    echo "    xvfb-run -a -s '-screen 0 1920x1080x24' $root/tools/run.sh $*" >&2
    exit 1
fi
exec "$program" "$@"
