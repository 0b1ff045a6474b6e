#!/usr/bin/env bash
# Installs what is missing, builds a preset (default: Release, warnings are errors; or asan)
# and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
bash scripts/bootstrap.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
ctest --preset "$preset" -j2
