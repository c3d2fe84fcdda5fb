#!/usr/bin/env bash
# Checks scripts/lib/wine-run.sh's one retry rule with try_counter.exe: a run that fails before
# any output is tried again, three tries in all; a run that printed anything, or succeeded, is
# final, whatever its status.
#   tests/windows/wine_run_check.sh <wine-run.sh> <try_counter.exe>
set -uo pipefail
wine_run=$1
counter=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
# silent-failures final-status  expected-tries expected-status  case
while read -r silent final tries status name; do
  rm -f "$scratch/count"
  "$wine_run" "$counter" "$scratch/count" "$silent" "$final" >/dev/null 2>&1
  got=$?
  got_tries=$(tr -d '\r' <"$scratch/count" 2>/dev/null || echo 0)
  if [ "$got" != "$status" ] || [ "$got_tries" != "$tries" ]; then
    echo "FAIL $name: status $got after $got_tries tries, wanted $status after $tries" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
0 0 1 0 a-success-runs-once
2 0 3 0 two-silent-failures-then-a-success
3 0 3 3 three-silent-failures-give-up
0 5 1 5 a-failure-that-printed-is-final
1 5 2 5 a-silent-failure-then-one-that-printed
CASES
[ "$failures" -eq 0 ]
