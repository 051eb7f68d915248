#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12, skipping what is there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libgl-dev libxkbcommon-dev
  qt6-qpa-plugins fonts-liberation fonts-dejavu-core libfontconfig-dev
  xvfb xauth imagemagick xdotool
  clang libclang-rt-14-dev clang-format
  libboost-math-dev qt6-charts-dev libqt6opengl6-dev
  libbenchmark-dev jq
  # tests/games: the shipped game files against their schema, by a validator of its own
  python3-jsonschema
  # tests/cli: the shells the completions are written for
  zsh bash-completion
  # store/: the tickets and results database and the result-file reader
  libsqlite3-dev libcsv-dev sqlite3
  # fetch/: results fetched over HTTPS (OpenSSL for Qt's TLS plugin, the system's
  # certificates), zip archives opened by libzip; the tests make their certificate with openssl
  libzip-dev libssl3 ca-certificates openssl
  # tests/a11y/orca-check.sh: the screen reader and its message bus
  orca at-spi2-core dbus
  # reminders/: the desktop's notification service over the session bus (Qt D-Bus comes
  # with qt6-base-dev); tests/reminders starts a bus of its own
  dbus-daemon
  dpkg-dev file lintian desktop-file-utils appstream python3-xlib
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
