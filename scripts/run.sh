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

build_dir=${WAKEMINDER_BUILD_DIR:-build/release}
if [ "$build_dir" = build/release ]; then
  cmake --preset release >/dev/null
else
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build_dir" --target wakeminder
program=$(cd "$build_dir/app" && pwd)/wakeminder

cd "$start_dir"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi

shot=${WAKEMINDER_SCREENSHOT:-$root/build/wakeminder-startup.png}
mkdir -p "$(dirname "$shot")"
echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): starting Wakeminder on a virtual X server (Xvfb)."
echo "Press Ctrl+C to stop it."
export WAKEMINDER_PROGRAM=$program WAKEMINDER_SHOT=$shot
# A bare virtual display has no session around it: give Qt the private runtime directory a desktop
# session would.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
fi
exec xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$WAKEMINDER_PROGRAM" &
  pid=$!
  trap "kill $pid 2>/dev/null" INT TERM
  # The dialog maps its window within a second or two; give up waiting after twenty.
  for _ in $(seq 200); do
    xwininfo -root -tree 2>/dev/null | grep -q "CWakeminder Demo App" && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  sleep 1  # the first display ticks fill in the time and status texts
  if kill -0 $pid 2>/dev/null && import -window root "$WAKEMINDER_SHOT"; then
    echo "Screenshot of the dialog at start-up: $WAKEMINDER_SHOT"
  fi
  wait $pid
'
