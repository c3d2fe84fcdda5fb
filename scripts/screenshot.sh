#!/usr/bin/env bash
# Takes a screenshot of the running dialog for the README and for review: builds the program,
# starts it on a virtual X server (Xvfb) in a scratch directory, waits for its window and the first
# display ticks, writes a PNG of the dialog and stops the program.
#   scripts/screenshot.sh [output.png]   (default docs/screenshot.png)
#   WAKEMINDER_BUILD_DIR                 build directory (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-docs/screenshot.png}
case "$out" in /*) ;; *) out=$root/$out ;; esac
mkdir -p "$(dirname "$out")"

build_dir=${WAKEMINDER_BUILD_DIR:-build/release}
if [ "$build_dir" = build/release ]; then
  cmake --preset release >/dev/null
else
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build_dir" --target wakeminder >/dev/null
program=$(cd "$build_dir/app" && pwd)/wakeminder

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
export WAKEMINDER_PROGRAM=$program WAKEMINDER_SHOT=$out
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$WAKEMINDER_PROGRAM" &
  pid=$!
  window=""
  for _ in $(seq 200); do
    window=$(xwininfo -root -tree 2>/dev/null | awk "/CWakeminder Demo App/ {print \$1; exit}")
    [ -n "$window" ] && break
    sleep 0.1
  done
  status=1
  if [ -n "$window" ]; then
    sleep 1  # the first display ticks fill in the time and status texts
    import -window "$window" "$WAKEMINDER_SHOT" && status=0
  else
    echo "The dialog did not appear." >&2
  fi
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  exit $status
'
echo "$out"
