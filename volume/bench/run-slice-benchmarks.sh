#!/bin/sh
# The slice benchmarks with their peer: installs VTK's Python module (only
# the benchmark's peer script uses it; the program never links VTK), builds
# the volume benchmarks optimised in build/rel (the full sample set is made
# on the way when missing) and runs the slice cases with repetitions.
#   volume/bench/run-slice-benchmarks.sh [extra Google Benchmark options]
set -eu
cd "$(dirname "$0")/../.."
if ! dpkg-query -W -f='${Status}' python3-vtk9 2>/dev/null | grep -q 'install ok installed'; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends python3-vtk9
fi
cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVOR_TESTS=OFF -DLUMIVOR_BENCHMARKS=ON >/dev/null
cmake --build build/rel --target lumivor_volume_bench
exec build/rel/volume/lumivor_volume_bench --benchmark_filter='Slices|copyLimit' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
