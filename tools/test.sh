#!/usr/bin/env bash
# Checks the layering, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors) and runs all tests, each
# fuzz target once over its seeds among them, then runs the thread-heavy
# tests once more under ThreadSanitizer (build/tsan, only those
# executables). The benchmarks are built with the rest, so that they keep
# compiling, and not run: unoptimised and sanitized their figures mean
# nothing (tools/bench.sh builds and runs them optimised). Arguments go to
# the first ctest run.
#
# The builds use clang, unity builds (a folder's sources compiled in batches
# of 48, so that headers are read once a batch: batches of 16 took about
# 40 % more compile time, which a CI machine with two cores feels, against a
# little less parallelism on a large one), line tables only for the
# sanitizers' reports, and lld: a cold build is about a third of what it
# would be with GCC, one source at a time and full debug information.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-packages.sh"
python3 "$root/tools/check-layers.py"
# Each source the last commit changed compiles on its own (cheap: syntax
# only, the files of that commit); the whole tree is tools/check-sources.sh
# without arguments.
if git -C "$root" rev-parse -q --verify HEAD~1 >/dev/null; then
    "$root/tools/check-sources.sh" --since HEAD~1
fi

common=(-G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
        -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=48 -DLUMIVOR_WARNINGS_AS_ERRORS=ON)

cmake -S "$root" -B "$root/build/test" "${common[@]}" -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-O0 -gline-tables-only" -DCMAKE_C_FLAGS_DEBUG="-O0 -gline-tables-only" \
      -DLUMIVOR_SANITIZE=ON -DLUMIVOR_BENCHMARKS=ON
cmake --build "$root/build/test"

# Every test runs with a home of its own (testing/scratch-home.sh); what the
# run still wrote under the real home is found against this mark, made after
# the build: the compiler cache and the other build tools write below $HOME
# before it, and ccache's folder is left out below as well, for a build that
# the tests themselves start (none does today).
home_mark=$(mktemp "${TMPDIR:-/tmp}/lumivor-home-mark.XXXXXX")
trap 'rm -f "$home_mark"' EXIT
(
    cd "$root/build/test"
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    ctest --output-on-failure -j "$(nproc)" "$@"
)

# The message system, threads, timers, pools and transfers: the code whose
# faults are races. A report fails its test (ThreadSanitizer's exit code).
tsan_tests=(lumivor_host_tests lumivor_core_tests lumivor_system_tests lumivor_net_tests lumivor_volume_tests)
# The state reader runs on the shared-state manager's worker thread too.
tsan_tests+=(lumivor_state_tests)
tsan_tests+=(lumivor_host_p2p_tests)
# The on-screen keyboard's bus thread, with the test's bus and keyboard service.
tsan_tests+=(lumivor_host_dbus_tests)
# The app's suites that start the program's threads (the classroom's network
# pass and sync tick, the start-up thread, the lesson view's browser thread on
# the fake engine, the configured packs' downloads, the slice generators), in
# an executable of their own: the whole app suite's instrumented build would
# take a cold run past CI's budget. The HTML panes on the fake browser beside
# them.
tsan_tests+=(lumivor_app_thread_tests lumivor_html_tests)
# Run after the rest in one process, the scenes' picture tests (drawn through
# Mesa, an uninstrumented library whose locking ThreadSanitizer sees only in
# part) take the deadlock detector past its limit of 64 locks held by one
# thread, and it stops the run; either half alone passes. They run without
# the deadlock detector; races are still reported.
tsan_drawing_tests=(lumivor_scenes_tests)
cmake -S "$root" -B "$root/build/tsan" "${common[@]}" -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" \
      -DLUMIVOR_SANITIZE_THREAD=ON -DLUMIVOR_BENCHMARKS=OFF
cmake --build "$root/build/tsan" --target "${tsan_tests[@]}" "${tsan_drawing_tests[@]}"
(
    cd "$root/build/tsan"
    options=${TSAN_OPTIONS:-second_deadlock_stack=1:suppressions=$root/tools/tsan.supp}
    TSAN_OPTIONS=$options ctest --output-on-failure -j "$(nproc)" -R "^($(IFS='|'; echo "${tsan_tests[*]}"))(\.([0-9]+|serial))?\$"
    TSAN_OPTIONS=$options:detect_deadlocks=0 ctest --output-on-failure -j "$(nproc)" \
        -R "^($(IFS='|'; echo "${tsan_drawing_tests[*]}"))(\.([0-9]+|serial))?\$"
)

# Nothing the tests did may show under the real home: files they made or
# changed there since the mark, leaving out the compiler cache's folder and
# this source tree (its build folders), which the build writes, and the
# folders on the way to them, whose times change with what is written inside.
cache_dir=$(ccache -k cache_dir 2>/dev/null || true)
written=$(find "$HOME" \( -path "$root" -o -path "${cache_dir:-$HOME/.cache/ccache}" \) -prune -o \
               -newer "$home_mark" \! -type d -print 2>/dev/null || true)
if [[ -n $written ]]; then
    echo "The tests wrote under the real home ($HOME):" >&2
    echo "$written" >&2
    exit 1
fi
