#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test the suite (run as root).
# Packages already present are skipped, so a rerun costs a second.
set -euo pipefail
# One package a line, grouped by what needs it.
packages=(
  # build
  cmake ninja-build g++ clang-format
  # Qt and the tests
  qt6-base-dev qt6-tools-dev qt6-base-dev-tools libqt6opengl6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core
  # 32-bit builds of the capabilities extension and the MDT library, run through qemu-i386
  # where the kernel does not run 32-bit programs
  g++-multilib
  qemu-user
  # packaging: man pages, the Debian package, the desktop entry
  scdoc dpkg-dev desktop-file-utils man-db fakeroot
  # the CUPS spooler, and a private cupsd with real backends in its tests
  libcups2-dev cups
  # what a Qt application's print dialog reads of a queue (its CUPS plugin), in the tests
  libqt6printsupport6
  # the start-up benchmark counts instructions
  valgrind
  # the fuzz targets (libFuzzer)
  clang libclang-rt-14-dev
  # the Windows builds of the driver side (scripts/test-windows.sh): mingw-w64 cross compilers,
  # GoogleTest's sources for them, and Wine's 64-bit loader for the x64 tests (no 32-bit loader:
  # the x86 builds are built and their exports checked)
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest wine64
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "bootstrap: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi
