#!/usr/bin/env bash
# package_test.sh BUILD_DIR VERSION: packs the Debian package from the build tree (as
# scripts/package.sh does), unpacks it into a temporary root with dpkg -x and runs the
# installed programs from there: versions, help without a display, the man page, the desktop
# entry, and labelmedia and the media manager finding their helpers in ../lib/qlx5srct and the
# driver directory named by QLX_DRIVER_DIR. It runs the maintainer scripts on that root as dpkg
# does for another root (DPKG_ROOT): the users' start files, the group, an upgrade that keeps
# the labels (also from a package that shipped the users' files), a purge. Exit 77 (skipped)
# when the Debian tools are missing.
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
dpkg-deb -e "$deb" "$work/control"
driver=$root/var/lib/qlx5srct/driver
start=$root/usr/share/qlx5srct/start-files
# The users' files are no file of the package: an upgrade must not replace them.
if dpkg-deb -c "$deb" | grep -E '/var/lib/.*(ed\.txt|ed\.mdt|\.bin)$'; then
  fail "the package owns user files in the driver folder"
fi
[[ -s $start/qlx530eed.txt && -s $start/qlx530eed.mdt && -s $start/pdt4435.bin ]] ||
  fail "start files missing in $start"

# The maintainer scripts, run on the unpacked root as dpkg runs them for another root.
mkdir -p "$root/etc"
echo "root:x:0:" >"$root/etc/group"
# Without root, fakeroot lends the scripts' chgrp the rights they have under dpkg.
as_root=()
if [[ $(id -u) != 0 ]]; then
  command -v fakeroot >/dev/null || { echo "SKIPPED: not root and fakeroot is missing"; exit 77; }
  touch "$work/fakeroot"
  as_root=(fakeroot -i "$work/fakeroot" -s "$work/fakeroot")
fi
maintainer() { DPKG_ROOT=$root "${as_root[@]}" sh "$work/control/$1" "${@:2}"; }
maintainer postinst configure "" || fail "postinst (first install)"
gid=$(awk -F: '$1 == "qlx5srct" { print $3 }' "$root/etc/group")
[[ -n $gid ]] || fail "postinst added no group qlx5srct"
folder_mode=$("${as_root[@]}" stat -c %a:%g "$driver/3")
[[ $folder_mode == "2775:$gid" ]] || fail "driver folder is $folder_mode, not group-writable for $gid"
for file in "$start"/*; do
  cmp -s "$file" "$driver/3/${file##*/}" || fail "postinst did not copy ${file##*/}"
done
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

# The installed programs at work on the unpacked driver directory.
export QLX_DRIVER_DIR=$driver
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

# Configuring again (an upgrade) keeps the files labelmedia changed byte for byte and brings
# back a start file that was deleted.
changed=(qlx530eed.txt qlx530eed.mdt pdt4435.bin)
mkdir "$work/kept"
for name in "${changed[@]}"; do
  cmp -s "$start/$name" "$driver/3/$name" && fail "labelmedia add left $name unchanged"
  cp -p "$driver/3/$name" "$work/kept/$name"
done
rm "$driver/3/qlx410aed.txt"
maintainer postinst configure "$version" || fail "postinst (upgrade)"
for name in "${changed[@]}"; do
  cmp -s "$work/kept/$name" "$driver/3/$name" || fail "postinst replaced the user's $name"
done
cmp -s "$start/qlx410aed.txt" "$driver/3/qlx410aed.txt" || fail "postinst did not restore qlx410aed.txt"

# An upgrade from a package that shipped the users' files: dpkg deletes them between preinst
# and postinst, which bring them back.
maintainer preinst upgrade "$version" || fail "preinst (upgrade)"
for name in "${changed[@]}"; do rm "$driver/3/$name"; done
maintainer postinst configure "$version" || fail "postinst (upgrade from a package with the files)"
for name in "${changed[@]}"; do
  cmp -s "$work/kept/$name" "$driver/3/$name" || fail "the upgrade lost the user's $name"
done
[[ ! -e $driver/kept-during-upgrade ]] || fail "postinst left kept-during-upgrade"

# Purge after dpkg removed the package's own files: the start files nobody changed go, the
# user's labels stay.
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' |
  while read -r file; do rm -f "$root/$file"; done
maintainer postrm remove || fail "postrm remove"
maintainer postrm purge || fail "postrm purge"
for name in "${changed[@]}"; do
  cmp -s "$work/kept/$name" "$driver/3/$name" || fail "purge removed the user's $name"
done
left=$(cd "$driver/3" && ls -A | sort | tr '\n' ' ')
[[ $left == "${changed[*]} " || $left == "$(printf '%s\n' "${changed[@]}" qlx530eed.txt.bak |
  sort | tr '\n' ' ')" ]] || fail "purge left: $left"
echo "package $(basename "$deb") installs, runs, keeps the users' labels and purges"
