#!/usr/bin/env bash
# Cross-builds the driver side for Windows (presets windows-x64 and windows-x86, mingw-w64),
# checks the DLLs' export tables and runs the Windows tests under Wine: the x64 build always,
# the x86 build where Wine's 32-bit loader is installed (a wine64-only machine skips it and
# says so). Wine runs headless in a prefix of its own that is removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
jobs=$(nproc)
summary=()
failed=0

# Wine 8 on Debian keeps its loaders in /usr/lib/wine; the packages put no wine64 on PATH.
wine_dir=/usr/lib/wine
wine64=$(command -v wine64 || true)
[[ -n $wine64 ]] || wine64=$wine_dir/wine64
wine32=$(command -v wine || true)
[[ -n $wine32 ]] || wine32=$wine_dir/wine
wineserver=$(command -v wineserver || true)
[[ -n $wineserver ]] || wineserver=$wine_dir/wineserver

prefix=$(mktemp -d)
cleanup() {
  if [[ -x $wineserver ]]; then WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true; fi
  rm -rf "$prefix"
}
trap cleanup EXIT
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# Wine's 32-bit loader, when installed, runs the x86 tests; without it the x86 build is the
# driver side alone (the tests would only be compiled, never run).
wine32_runs=false
if [[ -x $wine32 ]] && "$wine32" --version >/dev/null 2>&1 && [[ -e $wine_dir/wine ]]; then
  wine32_runs=true
fi

for preset in windows-x64 windows-x86; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" "${launcher[@]}" >/dev/null
  targets=()
  if [[ $preset == windows-x86 && $wine32_runs == false ]]; then
    targets=(--target QLX520EWF qlx5sri3 qlx5sRpc qlx5sRcv labelmedia driver-host)
  fi
  cmake --build --preset "$preset" -j"$jobs" "${targets[@]}"
  build=build-$preset
  if ctest --test-dir "$build" -L exports --output-on-failure; then
    summary+=("$preset: export tables checked")
  else
    summary+=("$preset: export tables WRONG")
    failed=1
  fi
done

# One boot of the prefix (a few seconds), then the x64 tests.
if [[ ! -x $wine64 ]]; then
  echo "test-windows: no wine64 found (scripts/bootstrap.sh installs it)" >&2
  exit 1
fi
boot=$SECONDS
"$wine64" wineboot -i >/dev/null 2>&1 || true
# wineboot returns while the new prefix's services still set it up; a program started then may
# fail to start. Waiting for the server to go idle leaves the tests a settled prefix.
if [[ -x $wineserver ]]; then "$wineserver" -w 2>/dev/null || true; fi
echo "== Wine prefix booted in $((SECONDS - boot)) s"

echo "== windows-x64: tests under $wine64"
if ctest --test-dir build-windows-x64 -LE exports -j"$jobs" --output-on-failure; then
  summary+=("windows-x64: tests passed under Wine")
else
  summary+=("windows-x64: tests FAILED under Wine")
  failed=1
fi

# The 32-bit loader runs the x86 tests when it is there and actually starts a 32-bit program.
if $wine32_runs && "$wine32" build-windows-x86/bin/driver-host.exe --probe 2>/dev/null |
  grep -q '"bits":32'; then
  echo "== windows-x86: tests under $wine32"
  cmake -S . -B build-windows-x86 -DQLX_WINE="$wine32" >/dev/null
  cmake --build build-windows-x86 -j"$jobs"
  if ctest --test-dir build-windows-x86 -LE exports -j"$jobs" --output-on-failure; then
    summary+=("windows-x86: tests passed under Wine")
  else
    summary+=("windows-x86: tests FAILED under Wine")
    failed=1
  fi
else
  summary+=("windows-x86: built and exports checked; tests SKIPPED (no 32-bit Wine loader)")
fi

echo "== test-windows summary ($((SECONDS - start)) s)"
printf '  %s\n' "${summary[@]}"
exit $failed
