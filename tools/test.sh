#!/usr/bin/env bash
# Checks the layering, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors) and runs all tests, then
# runs the thread-heavy tests once more under ThreadSanitizer (build/tsan,
# only those executables). Arguments go to the first ctest run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-packages.sh"
python3 "$root/tools/check-layers.py"

cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DLUMIVOR_SANITIZE=ON \
      -DLUMIVOR_WARNINGS_AS_ERRORS=ON
cmake --build "$root/build/test"
(
    cd "$root/build/test"
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    ctest --output-on-failure -j "$(nproc)" "$@"
)

# The message system, threads, timers, pools and transfers: the code whose
# faults are races. A report fails its test (ThreadSanitizer's exit code).
tsan_tests=(lumivor_host_tests lumivor_core_tests lumivor_system_tests lumivor_net_tests)
cmake -S "$root" -B "$root/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DLUMIVOR_SANITIZE_THREAD=ON \
      -DLUMIVOR_WARNINGS_AS_ERRORS=ON -DLUMIVOR_BENCHMARKS=OFF
cmake --build "$root/build/tsan" --target "${tsan_tests[@]}"
(
    cd "$root/build/tsan"
    export TSAN_OPTIONS=${TSAN_OPTIONS:-second_deadlock_stack=1:suppressions=$root/tools/tsan.supp}
    ctest --output-on-failure -j "$(nproc)" -R "^($(IFS='|'; echo "${tsan_tests[*]}"))(\.[0-9]+)?\$"
)
