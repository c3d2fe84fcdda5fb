#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with; does nothing when all are
# there. Uses sudo when not root.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  clang-14 libclang-rt-14-dev
  libgtest-dev
  qt6-base-dev qt6-base-private-dev libgl-dev libasound2-dev
  xvfb xauth x11-apps imagemagick
  xdotool at-spi2-core dbus gir1.2-atspi-2.0 python3-gi
  orca speech-dispatcher speech-dispatcher-audio-plugins
  dpkg-dev file
  devscripts
  g++-mingw-w64-x86-64-posix wine64 fonts-wine nsis
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
