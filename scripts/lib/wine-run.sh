#!/usr/bin/env bash
# Runs a Windows program under wine64 with its arguments and returns its status; ctest runs every
# cross-built test through it (the windows build's CMAKE_CROSSCOMPILING_EMULATOR).
#
# Under load a Wine process now and then ends before the program's first line runs: a failure
# with no output at all. Such a run, and only such a run, is tried again, up to three tries in
# all; a run that printed anything, or succeeded, is final, so a test that fails now and then
# still fails. stderr is joined to stdout (ctest joins them as well).
#   scripts/lib/wine-run.sh program.exe [arguments...]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
wine_find || exit 1
: "${WINEPREFIX:?the Wine prefix to run in}"

output=$(mktemp)
trap 'rm -f "$output"' EXIT
for try in 1 2 3; do
  "$wine" "$@" 2>&1 | tee "$output"
  status=${PIPESTATUS[0]}
  if [ "$status" -eq 0 ] || [ -s "$output" ]; then
    break
  fi
  echo "wine-run: $1 ended with status $status before any output (try $try of 3)" >&2
done
exit "$status"
