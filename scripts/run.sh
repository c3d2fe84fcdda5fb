#!/usr/bin/env bash
# Installs what is missing, builds the release program and starts it in the directory this script
# was started from (the alarm log is written there). With no display it starts a virtual X server,
# says so, saves a screenshot of the dialog at start-up and keeps running until interrupted.
#   WAKEMINDER_BUILD_DIR   build directory (default build/release, the release preset)
#   WAKEMINDER_SCREENSHOT  where the start-up screenshot goes (default build/wakeminder-startup.png)
set -euo pipefail
start_dir=$PWD
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh
source scripts/lib/program.sh

program=$(build_program "${WAKEMINDER_BUILD_DIR:-build/release}")

cd "$start_dir"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi

shot=${WAKEMINDER_SCREENSHOT:-$root/build/wakeminder-startup.png}
mkdir -p "$(dirname "$shot")"
echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): starting Wakeminder on a virtual X server (Xvfb)."
echo "Press Ctrl+C to stop it."
show_on_virtual_display "$program" "$shot" keep
