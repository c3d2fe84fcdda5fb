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

source scripts/lib/program.sh
program=$(build_program "${WAKEMINDER_BUILD_DIR:-build/release}")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
show_on_virtual_display "$program" "$out"
echo "$out"
