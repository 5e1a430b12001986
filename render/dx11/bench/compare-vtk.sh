#!/usr/bin/env bash
# Our frame rates against VTK's on the AAL atlas surfaces, in one run:
#   render/dx11/bench/compare-vtk.sh [build folder] [compare_vtk.py options]
# Installs what only this comparison needs (VTK's Python package, numpy,
# the atlas, a virtual X server for VTK), builds the frame-rate benchmark
# in the given Release build folder (build/bench by default, as
# tools/test.sh makes it), makes the mesh (kept in the build folder, never
# in the sources) and prints ours/VTK for each kind of frame.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${1:-$root/build/bench}
shift || true

needed=(python3-vtk9 python3-numpy mricron-data xvfb xauth)
missing=()
for pkg in "${needed[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
          -DCMAKE_BUILD_TYPE=Release -DLUMIVOR_TESTS=OFF -DLUMIVOR_BENCHMARKS=ON
fi
cmake --build "$build" --target lumivor_render_dx11_framerate

mesh=$build/aal-atlas.ply
[[ -f "$mesh" ]] || /usr/bin/python3 "$here/atlas_mesh.py" "$mesh"
xvfb-run -a -s "-screen 0 1920x1080x24" /usr/bin/python3 "$here/compare_vtk.py" \
    --framerate "$build/render/dx11/lumivor_render_dx11_framerate" --mesh "$mesh" "$@"
