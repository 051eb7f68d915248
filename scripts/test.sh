#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests, and runs every test.
# Usage: scripts/test.sh [preset]   (default: "default"; "asan" for the sanitizer build)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"

scripts/setup.sh
# Qt wants a private runtime folder; give it one so the tests run without warnings.
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR
fi
chmod 700 "$XDG_RUNTIME_DIR"

# Libraries below Qt keep a few allocations until exit; only our own leaks count.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

cmake --preset "$preset" ${ORV_TEST_PLATFORM:+-DORV_TEST_PLATFORM=$ORV_TEST_PLATFORM} >/dev/null
cmake --build --preset "$preset"
# On a real X server the windows of tests running side by side would take the focus
# from one another, so they run one at a time there.
jobs=2
[ "${ORV_TEST_PLATFORM:-offscreen}" = offscreen ] || jobs=1
ctest --preset "$preset" -j"$jobs"
