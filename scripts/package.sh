#!/usr/bin/env bash
# Installs what is missing, builds the suite without its tests and packs the Debian package
# build-package/qlx5srct_<version>_<arch>.deb (cpack -G DEB; the dependencies on the Qt
# runtime are computed by dpkg-shlibdeps). Install it with: apt install ./build-package/*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DQLX_WERROR=ON \
  -DQLX_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
cmake --build build-package
(cd build-package && cpack -G DEB)
ls -1 build-package/*.deb
