#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it from its build folder, where
# the help pages lie beside it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display to show the program on; to start it on a virtual one, run:"
  echo "  (cd build/app && xvfb-run -a -s '-screen 0 1280x1024x24' ./orvanta)"
  exit 0
fi
cd build/app
exec ./orvanta
