#!/usr/bin/env bash
# Gives the program a profile of its own with the sample datasets of a
# sample set (tools/sample-data's output folder): settings, datasets and
# caches under the profile folder, so that the sample never touches the
# user's own. The caller runs the program with
#   XDG_CONFIG_HOME=PROFILE/config XDG_DATA_HOME=PROFILE/data XDG_CACHE_HOME=PROFILE/cache
# Used by tools/run.sh (the full set) and the end-to-end test (the small one).
set -euo pipefail
if [[ $# -ne 2 ]]; then
    echo "usage: $0 SAMPLE-SET-FOLDER PROFILE-FOLDER" >&2
    exit 2
fi
samples=$1
profile=$2
# Below the company and the product's name, as the program names them.
settings="$profile/config/Korvane/Quillmere 6"
datasets="$profile/data/Korvane/Quillmere 6"
mkdir -p "$settings" "$datasets" "$profile/cache"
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
