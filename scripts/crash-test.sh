#!/usr/bin/env bash
# Kills publications and checks the driver folder after each kill (tests/crash): `runs`
# random SIGKILLs of a child that publishes in a loop (default 50), then one kill before each
# file-system call of a publication. Exit status 1 when any kill left a torn file, or a mixed
# triple or a stray temporary after the next start (which finishes an interrupted install
# from its journal and sweeps what is left).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-50}
source scripts/lib/quietly.sh
quietly cmake --preset default
quietly cmake --build --preset default --target crash_harness
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
echo "random kills:"
build/tests/crash_harness build/bin build/demo/driver/3 "$work/random" "$runs" 2>/dev/null || status=1
echo "a kill before each file-system call of a publication:"
build/tests/crash_harness build/bin build/demo/driver/3 "$work/points" 0 --syscalls 2>/dev/null || status=1
exit $status
