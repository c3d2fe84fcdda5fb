#!/usr/bin/env bash
# Runs every libFuzzer target of a build for a bounded time, all at once, from its committed corpus.
# Usage: run-fuzzers.sh BUILD_DIR SECONDS. Fails when any target finds a crash, a report, a leak or
# a hang; the input that found it is kept in BUILD_DIR/fuzz-findings/.
set -euo pipefail
build="$(cd "$1" && pwd)"
seconds=$2
root="$(cd "$(dirname "$0")/.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$build/fuzz-findings"
mkdir -p "$findings"

# Leaks inside system libraries (fontconfig under Qt) are suppressed, with reasons, in the file.
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

pids=()
names=()
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$root/tests/fuzz/corpus/${name#fuzz_}"
  [ -d "$corpus" ] || { echo "$name: no corpus at $corpus"; exit 1; }
  # The committed corpus is read-only seed; new inputs go to a scratch copy.
  mkdir -p "$work/$name"
  cp -r "$corpus"/. "$work/$name/"
  (cd "$work" && "$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/$name-" -print_final_stats=1 "$work/$name" \
      >"$work/$name.log" 2>&1) &
  pids+=($!)
  names+=("$name")
done
[ ${#pids[@]} -gt 0 ] || { echo "no fuzz targets in $build"; exit 1; }

status=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$work/$name.log")
    echo "$name: $runs executions in ${seconds} s, no findings"
  else
    echo "$name: FAILED"; tail -n 60 "$work/$name.log"; status=1
  fi
done
exit $status
