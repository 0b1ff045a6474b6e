#!/usr/bin/env bash
# package_test.sh BUILD_DIR VERSION: packs the Debian package from the build tree (as
# scripts/package.sh does) and installs it with dpkg into a root of its own (dpkg --root, the
# maintainer scripts run without chroot with DPKG_ROOT set, as dpkg does for such roots; the
# machine's own packages are never touched). From there it runs the installed programs:
# versions, help without a display, the man pages, the desktop entry, and labelmedia and the
# media manager finding their helpers in ../lib/qlx5srct and the driver directory named by
# QLX_DRIVER_DIR. Then the users' labels through the package's life: the first install
# (group, folder, start files), a reinstall after labelmedia add changed a model's files and
# a start file was deleted, remove and purge, and an upgrade from an earlier package that
# shipped the users' files itself. Exit 77 (skipped) when the Debian tools are missing.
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
# Loaded at the first CUPS request, not linked: only the package's own list can name it.
[[ $depends == *libcups2* ]] || fail "Depends lacks the CUPS client library: $depends"
# The users' files are no files of the package: an upgrade must not replace them.
if dpkg-deb -c "$deb" | grep -E '/var/lib/.*(ed\.txt|ed\.mdt|\.bin)$'; then
  fail "the package owns user files in the driver folder"
fi

# Without root, fakeroot lends dpkg and the scripts' chgrp the rights they have as root.
as_root=()
if [[ $(id -u) != 0 ]]; then
  command -v fakeroot >/dev/null || { echo "SKIPPED: not root and fakeroot is missing"; exit 77; }
  touch "$work/fakeroot"
  as_root=(fakeroot -i "$work/fakeroot" -s "$work/fakeroot")
fi
# A root with an empty package database and a group file; the package's dependencies are the
# machine's, so dpkg is told not to look for them there.
new_root() {
  mkdir -p "$1/var/lib/dpkg/info" "$1/var/lib/dpkg/updates" "$1/etc"
  touch "$1/var/lib/dpkg/status"
  echo "root:x:0:" >"$1/etc/group"
}
on() {
  local root=$1
  shift
  "${as_root[@]}" dpkg --root="$root" --force-script-chrootless --force-depends --log=/dev/null \
    "$@" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg $*"; }
}

root=$work/root
new_root "$root"
on "$root" -i "$deb"
driver=$root/var/lib/qlx5srct/driver
start=$root/usr/share/qlx5srct/start-files
[[ -s $start/qlx530eed.txt && -s $start/qlx530eed.mdt && -s $start/pdt4435.bin ]] ||
  fail "start files missing in $start"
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
for size in 48x48 64x64 128x128; do
  [[ -s $root/usr/share/icons/hicolor/$size/apps/qlx5srct.png ]] || fail "icon $size"
done

# The installed programs at work on the installed driver directory.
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

# Installing again (as an upgrade does) keeps the files labelmedia changed byte for byte and
# brings back a start file that was deleted.
changed=(qlx530eed.txt qlx530eed.mdt pdt4435.bin)
mkdir "$work/kept"
for name in "${changed[@]}"; do
  cmp -s "$start/$name" "$driver/3/$name" && fail "labelmedia add left $name unchanged"
  cp -p "$driver/3/$name" "$work/kept/$name"
done
rm "$driver/3/qlx410aed.txt"
on "$root" -i "$deb"
for name in "${changed[@]}"; do
  cmp -s "$work/kept/$name" "$driver/3/$name" || fail "the reinstall replaced the user's $name"
done
cmp -s "$start/qlx410aed.txt" "$driver/3/qlx410aed.txt" || fail "qlx410aed.txt was not restored"

# Remove keeps the users' files; purge removes the start files nobody changed and leaves the
# user's labels (and the backup labelmedia made).
on "$root" -r qlx5srct
for name in "${changed[@]}" qlx410aed.txt; do
  [[ -f $driver/3/$name ]] || fail "remove deleted $name"
done
on "$root" -P qlx5srct
for name in "${changed[@]}"; do
  cmp -s "$work/kept/$name" "$driver/3/$name" || fail "purge removed the user's $name"
done
left=$(cd "$driver/3" && ls -A | tr '\n' ' ')
[[ $left == "pdt4435.bin qlx530eed.mdt qlx530eed.txt qlx530eed.txt.bak " ]] ||
  fail "purge left: $left"

# An upgrade from an earlier package that shipped the users' files in the driver folder
# itself: dpkg deletes the files a package no longer ships, and the new package's scripts
# must keep them. The earlier package is this one as it was then: the start files in the
# driver folder, no maintainer scripts, a lower version.
dpkg-deb -R "$deb" "$work/earlier"
cp "$work/earlier/usr/share/qlx5srct/start-files/"* "$work/earlier/var/lib/qlx5srct/driver/3/"
rm -r "$work/earlier/usr/share/qlx5srct"
rm "$work/earlier/DEBIAN/"{preinst,postinst,postrm,md5sums}
sed -i 's/^Version: .*/Version: 0.9/' "$work/earlier/DEBIAN/control"
dpkg-deb --root-owner-group -b "$work/earlier" "$work/earlier.deb" >/dev/null
upgraded=$work/upgraded
new_root "$upgraded"
on "$upgraded" -i "$work/earlier.deb"
cp "$work/kept/"* "$upgraded/var/lib/qlx5srct/driver/3/"
on "$upgraded" -i "$deb"
for name in "${changed[@]}"; do
  cmp -s "$work/kept/$name" "$upgraded/var/lib/qlx5srct/driver/3/$name" ||
    fail "the upgrade from the earlier package lost the user's $name"
done
cmp -s "$upgraded/usr/share/qlx5srct/start-files/qlx410aed.txt" \
  "$upgraded/var/lib/qlx5srct/driver/3/qlx410aed.txt" ||
  fail "the upgrade from the earlier package lost qlx410aed.txt"
gid=$(awk -F: '$1 == "qlx5srct" { print $3 }' "$upgraded/etc/group")
folder_mode=$("${as_root[@]}" stat -c %a:%g "$upgraded/var/lib/qlx5srct/driver/3")
[[ $folder_mode == "2775:$gid" ]] || fail "after the upgrade the driver folder is $folder_mode"
[[ ! -e $upgraded/var/lib/qlx5srct/driver/kept-during-upgrade ]] ||
  fail "the upgrade left kept-during-upgrade"

# An administrator who keeps the folder to root with dpkg-statoverride keeps it so.
locked=$work/locked
new_root "$locked"
"${as_root[@]}" dpkg-statoverride --root "$locked" --add root root 0755 /var/lib/qlx5srct/driver/3
on "$locked" -i "$deb"
folder_mode=$("${as_root[@]}" stat -c %a:%g "$locked/var/lib/qlx5srct/driver/3")
[[ $folder_mode == "755:0" ]] || fail "the install overrode the statoverride: $folder_mode"
echo "package $(basename "$deb") installs, runs, keeps the users' labels, purges and upgrades"
