#!/usr/bin/env bash
# Runs one program with its clock pinned, so that a check that expects dates holds on any day:
# Debian's libfaketime is preloaded into that program alone (never into the X server, the
# screen reader or the bus daemons, which keep the real time), and its wall clock starts at noon,
# local time, of DAY and runs on from there. The monotonic clock stays real: the program's waits
# and timers measure real time spans. With DAY "today" the program runs as it is. The program
# replaces this script (exec), so its process id is the caller's child.
#   scripts/lib/pinned-run.sh DAY PROGRAM [ARGUMENTS...]     DAY: YYYY-MM-DD or today
# Its children inherit the pinned clock; a program of a Wine prefix therefore needs the prefix's
# wineserver and desktop running before it starts (scripts/lib/windows_dialog.sh).
set -euo pipefail
day=${1:?usage: pinned-run.sh DAY PROGRAM [ARGUMENTS...]}
shift
[ $# -gt 0 ] || {
  echo "usage: pinned-run.sh DAY PROGRAM [ARGUMENTS...]" >&2
  exit 2
}
[ "$day" = today ] && exec "$@"
if ! [[ $day =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || ! date -d "$day" >/dev/null 2>&1; then
  echo "pinned-run: '$day' is not a day (YYYY-MM-DD)" >&2
  exit 2
fi
library=""
for candidate in /usr/lib/*/faketime/libfaketime.so.1; do
  [ -f "$candidate" ] && library=$candidate
done
[ -n "$library" ] || {
  echo "pinned-run: libfaketime is missing (Debian package faketime, scripts/install-deps.sh)" >&2
  exit 2
}
# "@": the clock starts at that local time and runs on.
LD_PRELOAD=$library${LD_PRELOAD:+:$LD_PRELOAD} FAKETIME="@$day 12:00:00" \
  FAKETIME_DONT_FAKE_MONOTONIC=1 exec "$@"
