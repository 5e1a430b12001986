#!/usr/bin/env bash
# Runs every benchmark executable (*_bench) of a build folder once, one
# iteration a benchmark, so that the benchmarks keep working; the figures
# mean nothing. Fails on the first one that fails.
#   tools/run-benchmarks-once.sh <build folder>
set -euo pipefail
build=$1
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
