#!/usr/bin/env bash
# Installs what is missing, builds the release with the distribution's hardening flags, packs
# build-package/orvanta_<version>_<arch>.deb and checks it with the distribution's tools.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset package >/dev/null
cmake --build --preset package --target package

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-package/CMakeCache.txt)"
deb="build-package/orvanta_${version}_$(dpkg --print-architecture).deb"
scripts/check-package.sh "$deb"
echo "$deb"
