#!/bin/sh
# Runs a test command with a home, XDG folders and runtime folder of its own,
# removed when it ends, so that a test and every process it starts leave the
# user's home alone (tools/test.sh checks that they did). ctest runs every
# test through this (lumivor_add_test).
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lumivor-test-home.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

run() {
    rm -rf "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache" "$scratch/state" "$scratch/runtime"
    mkdir -p "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache" "$scratch/state" "$scratch/runtime"
    # The runtime folder is the user's alone, as the desktop makes it.
    chmod 700 "$scratch/runtime"
    # The output streams on (a test that ctest stops keeps what it said)
    # and is kept for the check below.
    {
        HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_CACHE_HOME=$scratch/cache \
        XDG_STATE_HOME=$scratch/state XDG_RUNTIME_DIR=$scratch/runtime "$@" 2>&1
        echo $? >"$scratch/status"
    } | tee "$scratch/output"
    status=$(cat "$scratch/status")
}

run "$@"
# LeakSanitizer's own tracer (LLVM 14) now and then crashes at a process's
# exit ("Tracer caught signal 11", "LeakSanitizer has encountered a fatal
# error"), after every case has run: that says nothing of the test, so it
# runs once more. A leak it finds is reported otherwise and fails as ever.
if [ "$status" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$scratch/output"; then
    echo "scratch-home: LeakSanitizer's tracer crashed at the exit; the test runs once more"
    run "$@"
fi
exit $status
