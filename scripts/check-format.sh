#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format makes of it (.clang-format at the root).
# With a git revision, only the files changed since it are checked; without, every tracked one.
set -euo pipefail
cd "$(dirname "$0")/.."
if (($#)); then
  mapfile -t files < <(git diff --name-only --diff-filter=AMR "$1" -- '*.cpp' '*.h')
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
bad=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  if ! clang-format --style=file "$f" | cmp -s - "$f"; then
    echo "check-format: $f is not formatted (clang-format -i $f)"
    bad=1
  fi
done
echo "check-format: ${#files[@]} files checked"
exit $bad
