#!/usr/bin/env bash
# Builds the optimised program and runs it (clang and unity builds, as the
# tests are built).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-packages.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=48 \
      -DLUMIVOR_TESTS=OFF -DLUMIVOR_BENCHMARKS=OFF
cmake --build "$root/build/release"
program="$root/build/release/app/lumivor"
if [[ -x "$program" ]]; then
    exec "$program" "$@"
fi
echo "Built the libraries; the program itself is not there yet."
