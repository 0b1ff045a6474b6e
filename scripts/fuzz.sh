#!/usr/bin/env bash
# Builds the libFuzzer targets (preset `fuzz`, clang with ASan+UBSan) and runs each for the
# given number of seconds (default 60), seeded from tests/data; further arguments name the
# targets to run (default all). Prints, per target, the
# executions made and the findings (crash, leak or timeout inputs, kept under
# build-fuzz/findings/). Exit status 1 when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_source_reader fuzz_mdt_library fuzz_printers_file
    fuzz_numbers fuzz_lint_normalize)
source scripts/lib/quietly.sh
quietly cmake --preset fuzz
quietly cmake --build --preset fuzz
bin=build-fuzz/fuzz
work=build-fuzz/corpus
findings=build-fuzz/findings
mkdir -p "$findings"

# Seed corpora: the checked-in files each reader takes.
seed() { # target files...
    local target=$1
    shift
    mkdir -p "$work/$target"
    for file in "$@"; do
        [ -f "$file" ] && cp -n "$file" "$work/$target/seed-$(basename "$file")" || true
    done
}
sources=(tests/data/papers/*.txt driver/presets/*.txt tests/data/driver/*.txt)
seed fuzz_source_reader "${sources[@]}"
seed fuzz_lint_normalize "${sources[@]}"
seed fuzz_mdt_library tests/data/driver/*.mdt
seed fuzz_printers_file tests/data/platform/printers.ini driver/presets/printers.ini
seed fuzz_numbers
for text in '0x4c' '-70000' '1,2,3,,5,6,2' '12.5' 'nan' '/p "Label printer" /m qlx530e'; do
    printf '%s' "$text" >"$work/fuzz_numbers/seed-$(printf '%s' "$text" | md5sum | cut -c1-8)"
done

status=0
printf '%-22s %12s %9s\n' target executions findings
for target in "${targets[@]}"; do
    before=$(find "$findings" -name "$target-*" | wc -l)
    log=$(mktemp)
    set +e
    "$bin/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -max_len=200000 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
        "$work/$target" >"$log" 2>&1
    rc=$?
    set -e
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    found=$(( $(find "$findings" -name "$target-*" | wc -l) - before ))
    if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
        status=1
        tail -40 "$log" >&2
    fi
    printf '%-22s %12s %9s\n' "$target" "${runs:-0}" "$found"
    rm -f "$log"
done
exit $status
