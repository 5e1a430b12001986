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
mkdir -p "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache" "$scratch/state" "$scratch/runtime"
# The runtime folder is the user's alone, as the desktop makes it.
chmod 700 "$scratch/runtime"
HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_CACHE_HOME=$scratch/cache \
XDG_STATE_HOME=$scratch/state XDG_RUNTIME_DIR=$scratch/runtime "$@"
status=$?
exit $status
