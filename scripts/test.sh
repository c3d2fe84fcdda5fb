#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the release build, the whole suite
# under AddressSanitizer + UndefinedBehaviorSanitizer, the engine and kernel under
# ThreadSanitizer, and the fuzz targets for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
for preset in release asan tsan; do
  echo "=== $preset ==="
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

echo "=== fuzz ==="
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
scripts/run-fuzzers.sh build/fuzz "${WAKEMINDER_FUZZ_SECONDS:-60}"
