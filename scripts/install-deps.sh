#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with; does nothing when all are
# there. Uses sudo when not root. On a freshly booted machine the automatic updates often hold the
# package manager's lock for minutes: apt waits for it, for at most WAKEMINDER_APT_LOCK_SECONDS
# (default 900), and the script fails only after that.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  clang-14 libclang-rt-14-dev
  libgtest-dev
  qt6-base-dev qt6-base-private-dev libgl-dev libasound2-dev
  xvfb xauth x11-apps imagemagick
  xdotool at-spi2-core dbus gir1.2-atspi-2.0 python3-gi
  orca speech-dispatcher speech-dispatcher-audio-plugins
  faketime
  dpkg-dev file
  devscripts lintian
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
lock_seconds=${WAKEMINDER_APT_LOCK_SECONDS:-900}
deadline=$((SECONDS + lock_seconds))

# apt_run WHAT ARGS...: runs apt-get until it gets the locks it needs or the bound has passed.
# apt's own timeout covers the dpkg lock (it says "Waiting for cache lock: ... held by process
# ..." meanwhile); the package lists' and the archives' locks it takes once, without one, so a
# run that found them held is tried again every five seconds.
apt_run() {
  local what=$1 output
  shift
  output=$(mktemp)
  while :; do
    # env after sudo: sudo would drop a variable set before it.
    if $sudo env DEBIAN_FRONTEND=noninteractive apt-get \
        -o "DPkg::Lock::Timeout=$((deadline > SECONDS ? deadline - SECONDS : 0))" "$@" 2>&1 |
        tee "$output"; then
      rm -f "$output"
      return 0
    fi
    grep -q 'Could not get lock' "$output" || {
      rm -f "$output"
      echo "install-deps: FAIL: $what (apt-get's message above)" >&2
      exit 1
    }
    if [ $SECONDS -ge $deadline ]; then
      rm -f "$output"
      echo "install-deps: FAIL: $what: another process held the package manager's lock for" \
        "more than $lock_seconds s (apt's message above names it); try again once it is done" >&2
      exit 1
    fi
    echo "install-deps: another process holds the package manager's lock; waiting" \
      "($((deadline - SECONDS)) s left)"
    sleep 5
  done
}

echo "Installing: ${missing[*]}"
apt_run "apt-get update" update
apt_run "installing ${missing[*]}" install -y --no-install-recommends "${missing[@]}"
