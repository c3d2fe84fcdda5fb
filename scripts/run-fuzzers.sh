#!/usr/bin/env bash
# Runs every libFuzzer target of a build for a bounded time, all at once, from its committed corpus.
# Usage: run-fuzzers.sh BUILD_DIR SECONDS. Fails when any target finds a crash, a report or a hang.
set -euo pipefail
build="$(cd "$1" && pwd)"
seconds=$2
root="$(cd "$(dirname "$0")/.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pids=()
names=()
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$root/tests/fuzz/corpus/${name#fuzz_}"
  mkdir -p "$work/$name"
  cp -r "$corpus"/. "$work/$name/" 2>/dev/null || true
  (cd "$work" && "$target" -max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 \
      -print_final_stats=1 "$work/$name" >"$work/$name.log" 2>&1) &
  pids+=($!)
  names+=("$name")
done
[ ${#pids[@]} -gt 0 ] || { echo "no fuzz targets in $build"; exit 1; }

status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${names[$i]}: $(grep -E 'stat::number_of_executed_units' "$work/${names[$i]}.log" | awk '{print $2}') executions, no findings"
  else
    echo "${names[$i]}: FAILED"; tail -n 60 "$work/${names[$i]}.log"; status=1
  fi
done
exit $status
