#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test, failing at the first report:
#   1. the release build, its tests, the install package with lintian (scripts/check-package.sh),
#      a click from a virtual X server through to the dialog (scripts/check-x11-click.sh), and a
#      keyboard-only journey heard through the Orca screen reader (scripts/check-orca.sh), both
#      with the program today and at pinned days;
#   2. the whole suite under AddressSanitizer + UndefinedBehaviorSanitizer (the dialog's tests on
#      Qt's offscreen platform included);
#   3. the engine, kernel and sound tests under ThreadSanitizer;
#   4. the engine, kernel and sound (tests included) built with clang's -Wthread-safety as errors;
#   5. every libFuzzer target for WAKEMINDER_FUZZ_SECONDS (default 60) each, all at once;
#   6. the Windows build (mingw-w64) under wine64: its tests, two library consumers, the setup
#      program's round trip and the program end to end on a virtual X server (test-windows.sh).
# WAKEMINDER_SOAK_SECONDS=<n> makes the stress test soak for n seconds in each build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
started=$SECONDS
stage() { echo "=== $1 ($((SECONDS - started)) s so far) ==="; }

for preset in release asan tsan; do
  stage "$preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
  if [ "$preset" = release ]; then
    stage "package"
    scripts/check-package.sh build/release
    stage "x11 click"
    scripts/check-x11-click.sh build/release
    stage "screen reader"
    scripts/check-orca.sh build/release
  fi
done

stage "thread-safety"
cmake --preset thread-safety
cmake --build --preset thread-safety -j "$jobs"

stage "fuzz"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
scripts/run-fuzzers.sh build/fuzz "${WAKEMINDER_FUZZ_SECONDS:-60}"

stage "windows"
scripts/test-windows.sh

echo "=== all green in $((SECONDS - started)) s ==="
