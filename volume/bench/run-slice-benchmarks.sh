#!/bin/sh
# The slice benchmarks with their peer: installs VTK's Python module (only
# the benchmark's peer script uses it; the program never links VTK), then
# builds the volume benchmarks optimised through tools/bench.sh (build/bench;
# the full sample set is made on the way when missing) and runs the slice
# cases and VTK's in random interleaved rounds, three each, with their
# minimum, median and maximum.
#   volume/bench/run-slice-benchmarks.sh [extra Google Benchmark options]
set -eu
cd "$(dirname "$0")/../.."
if ! dpkg-query -W -f='${Status}' python3-vtk9 2>/dev/null | grep -q 'install ok installed'; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends python3-vtk9
fi
exec tools/bench.sh lumivor_volume_bench --benchmark_filter='^(generatorSlices|coordinatedSlices|samplerSlices|copyLimit|vtkSlices)/' \
    --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true --benchmark_min_time=0.3 \
    --benchmark_report_aggregates_only=true "$@"
