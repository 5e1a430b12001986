#!/usr/bin/env bash
# Builds the optimised program and runs it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-packages.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DLUMIVOR_TESTS=OFF -DLUMIVOR_BENCHMARKS=OFF
cmake --build "$root/build/release"
program="$root/build/release/app/lumivor"
if [[ -x "$program" ]]; then
    exec "$program" "$@"
fi
echo "Built the libraries; the program itself is not there yet."
