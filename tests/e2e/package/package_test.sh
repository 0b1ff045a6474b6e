#!/usr/bin/env bash
# package_test.sh BUILD_DIR VERSION: packs the Debian package from the build tree (as
# scripts/package.sh does), unpacks it into a temporary root with dpkg -x and runs the
# installed programs from there: versions, help without a display, the man page, the desktop
# entry, and labelmedia and the media manager finding their helpers in ../lib/qlx5srct and the
# driver directory named by QLX_DRIVER_DIR. Exit 77 (skipped) when the Debian tools are missing.
set -euo pipefail
build=$1
version=$2
for tool in dpkg-deb dpkg-shlibdeps cpack; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing; install dpkg-dev (scripts/bootstrap.sh does)"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(echo "$work"/out/*.deb)
[[ -f $deb ]] || fail "no package in $work/out"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || fail "Depends lacks the Qt runtime: $depends"

root=$work/root
dpkg -x "$deb" "$root"
[[ $("$root/usr/bin/labelmedia" --version) == "labelmedia $version" ]] || fail "labelmedia --version"
env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/qlx5srct" --help | grep -q '^Usage: qlx5srct ' ||
  fail "qlx5srct --help"
[[ $("$root/usr/bin/qlx5srct-chooser" --version) == "qlx5srct-chooser $version" ]] ||
  fail "qlx5srct-chooser --version"
for page in labelmedia qlx5srct; do
  MANWIDTH=100 man -l "$root/usr/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^NAME" ||
    fail "man page $page"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/qlx5srct.desktop" || fail "desktop entry"
fi
for size in 48x48 128x128; do
  [[ -s $root/usr/share/icons/hicolor/$size/apps/qlx5srct.png ]] || fail "icon $size"
done

# The installed programs at work on a copy of the installed driver directory.
export QLX_DRIVER_DIR=$root/var/lib/qlx5srct/driver
export QLX_PRINTERS=$root/usr/share/doc/qlx5srct/examples/printers.ini
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$root/usr/bin/labelmedia" add --printer "Demo LT-5300E" --name "Packaged 50x30" --kind die-cut \
  --width 50 --length 30 --gap 3 --left 1.5 --right 1.5 || fail "labelmedia add"
"$root/usr/bin/labelmedia" list --printer "Demo LT-5300E" | grep -q $'\tPackaged 50x30\t' ||
  fail "the added paper is not listed"
QT_QPA_PLATFORM=offscreen QLX_AUTOCLOSE_MS=0 "$root/usr/bin/qlx5srct" "Demo LT-5300E" \
  2>"$work/started" || fail "qlx5srct did not start: $(cat "$work/started")"
grep -q "^started qlx530e " "$work/started" || fail "qlx5srct: $(cat "$work/started")"
echo "package $(basename "$deb") installs and runs"
