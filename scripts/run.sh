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
export WAKEMINDER_PROGRAM=$program WAKEMINDER_SHOT=$shot WAKEMINDER_LIB=$root/scripts/lib/program.sh
# A bare virtual display has no session around it: give Qt the private runtime directory a desktop
# session would.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
fi
exec xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  source "$WAKEMINDER_LIB"
  "$WAKEMINDER_PROGRAM" &
  pid=$!
  trap "kill $pid 2>/dev/null" INT TERM
  if wait_for_window $pid >/dev/null; then
    sleep 1  # the first display ticks fill in the time and status texts
    if kill -0 $pid 2>/dev/null && import -window root "$WAKEMINDER_SHOT"; then
      echo "Screenshot of the dialog at start-up: $WAKEMINDER_SHOT"
    fi
  fi
  wait $pid
'
