#!/usr/bin/env bash
# Builds the optimised program (clang and unity builds, as the tests are
# built, without tests), makes the full sample datasets once and runs the
# program on them with a profile of its own under build/run/, so that the
# sample never touches the user's own settings, datasets or caches. The
# arguments are the program's, but for
#   --install-desktop-entry  write the program's entry to the desktop's menu
#                            ($XDG_DATA_HOME/applications/lumivor.desktop,
#                            with its icon), which starts it through this
#                            script, and end without starting it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
install_entry=false
if [[ "${1:-}" == "--install-desktop-entry" ]]; then
    install_entry=true
    shift
fi
"$root/tools/install-packages.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=48 \
      -DLUMIVOR_TESTS=OFF -DLUMIVOR_BENCHMARKS=OFF
cmake --build "$root/build/release" --target lumivor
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
"$root/tools/make-sample-profile.sh" "$samples" "$profile"

if $install_entry; then
    data_home=${XDG_DATA_HOME:-$HOME/.local/share}
    icon="$data_home/icons/hicolor/128x128/apps/lumivor.png"
    entry="$data_home/applications/lumivor.desktop"
    mkdir -p "$(dirname "$icon")" "$(dirname "$entry")"
    python3 "$root/tools/make-program-icon.py" "$icon"
    # Exec names this script, quoted as the entry format asks, so that a start
    # from the menu gets the sample's profile as a start from a terminal does.
    cat > "$entry" <<ENTRY
[Desktop Entry]
Type=Application
Name=Lumivor
Comment=Explore anatomy in 3D and in cross-sections
Exec="$root/tools/run.sh"
Icon=$icon
Terminal=false
Categories=Education;Science;MedicalSoftware;
ENTRY
    echo "Wrote $entry"
    exit 0
fi
export XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" XDG_CACHE_HOME="$profile/cache"

if [[ -z "${DISPLAY:-}" ]]; then
    echo "No X display (\$DISPLAY is empty). To run the program on a virtual screen:" >&2
    echo "    xvfb-run -a -s '-screen 0 1920x1080x24' $root/tools/run.sh $*" >&2
    exit 1
fi
exec "$program" "$@"
