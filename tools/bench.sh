#!/usr/bin/env bash
# Builds the benchmarks optimised, without sanitizers, in build/bench and
# runs them: the named executable with the arguments that follow, or else
# every benchmark executable once, one iteration a benchmark, so that they
# all keep running (those figures mean nothing; each folder's README says
# how its figures were measured).
#   tools/bench.sh [lumivor_<folder>_bench [benchmark arguments...]]
# e.g. tools/bench.sh lumivor_scenes_bench --benchmark_filter=Pick --benchmark_repetitions=3
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
"$root/tools/install-packages.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=48 -DCMAKE_BUILD_TYPE=Release \
      -DLUMIVOR_TESTS=OFF -DLUMIVOR_BENCHMARKS=ON
if [[ $# -gt 0 ]]; then
    cmake --build "$build" --target "$1"
    bench=$(find "$build" -type f -name "$1" -perm -u+x | head -n 1)
    shift
    exec "$bench" "$@"
fi
cmake --build "$build"
mapfile -t benches < <(find "$build" -type f -name 'lumivor_*_bench' -perm -u+x | sort)
if [[ ${#benches[@]} -eq 0 ]]; then
    echo "No benchmark executables in $build" >&2
    exit 1
fi
for bench in "${benches[@]}"; do
    echo "== $(basename "$bench")"
    "$bench" --benchmark_min_time=0 --benchmark_format=console >/dev/null
done
echo "${#benches[@]} benchmark executables ran"
