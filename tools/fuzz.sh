#!/bin/sh
# Builds one libFuzzer target with clang in build/fuzz and runs it.
#   tools/fuzz.sh <target> [seconds] [seed folder]
# e.g. tools/fuzz.sh lumivor_io_fuzz_cZipEntryCollectionFuzz 60 io/fuzz/seeds/zip
# New inputs collect in build/fuzz/corpus/<target>; a crashing input is
# written to the repository's root as crash-<hash>.
set -eu
target=$1
seconds=${2:-60}
seeds=${3:-}
cd "$(dirname "$0")/.."
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DLUMIVOR_FUZZ=ON -DLUMIVOR_TESTS=OFF -DLUMIVOR_BENCHMARKS=OFF >/dev/null
cmake --build build/fuzz --target "$target"
mkdir -p "build/fuzz/corpus/$target"
executable=$(find build/fuzz -name "$target" -type f | head -n 1)
exec "$executable" -max_total_time="$seconds" "build/fuzz/corpus/$target" ${seeds:+"$seeds"}
