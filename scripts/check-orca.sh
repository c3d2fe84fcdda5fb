#!/usr/bin/env bash
# Checks the dialog with a real screen reader: starts the Orca screen reader on a virtual X server
# (Xvfb) with the accessibility bus, and then the real program once for each run, and walks a
# keyboard-only journey with synthesised key presses (xdotool), checking what Orca says (read from
# its debug log; scripts/lib/orca_journey.py). The whole journey: Tab to the calendar and its
# arrows, the repeat radios, "Repeat every" by arrows, an interval typed and stepped, the end
# date's drop-down opened by F4, stepped, taken by Return and by Escape, the end date's day field
# stepped, the end condition "Repeat N Times" with a count of 2, "Set Today" and "Set Alarm",
# and the series running out: each control's name and role, the number fields as spin buttons
# with their values as they change, a group's caption once as the focus enters it, every date in
# full, never a bare day number, the status changes, and never the ticking clock.
# Dates must be heard right wherever the day sits in the month's grid, so the program's clock is
# pinned (scripts/lib/pinned-run.sh: libfaketime in the program alone, never in Orca, Xvfb or the
# bus daemons): the whole journey runs on 2027-01-03 and today, the calendar and end-date steps
# on each day of a table that puts the selected day in the grid's first and last rows and columns,
# at month ends, across the year's end and on a leap day. Each expected line is waited for
# (bounded); a failure names what was not heard, prints all that was and keeps Orca's log.
#   scripts/check-orca.sh [build-dir] [transcript] [run...]
#     build-dir   default build/release (the program is built there)
#     transcript  also save what Orca said, one line each, to this file ("" for none)
#     run         full@DAY or calendar@DAY (DAY: YYYY-MM-DD or today) instead of the table
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/program.sh

build_dir=${1:-build/release}
transcript=${2:-}
shift $(($# < 2 ? $# : 2))
runs=("$@")
if [ ${#runs[@]} -eq 0 ]; then
  runs=(full@2027-01-03)
  for day in 2026-12-24 2027-02-28 2027-05-31 2028-02-29 2027-03-31 2027-09-01; do
    runs+=("calendar@$day")
  done
  runs+=(full@today)
fi
[ -n "$transcript" ] && transcript=$(realpath -m "$transcript")
program=$(build_program "$build_dir")

# Orca, speech-dispatcher and Qt keep their settings, caches and sockets in a scratch home.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch"/{home,config,data,cache,runtime,work}
chmod 700 "$scratch/runtime"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data \
  XDG_CACHE_HOME=$scratch/cache XDG_RUNTIME_DIR=$scratch/runtime
export WAKEMINDER_PROGRAM=$program WAKEMINDER_LIB=$wakeminder_lib WAKEMINDER_SCRATCH=$scratch \
  WAKEMINDER_TRANSCRIPT=$transcript
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The expected dates are English (the C locale's month and day names), and so must the spoken be.
export LC_ALL=C.UTF-8
# On a desktop: nothing of its session (its Wayland display, its accessibility bus) is used.
unset WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb
cd "$scratch/work"

# The report goes to descriptor 3; the virtual session's daemons chatter into a log, shown on failure.
status=0
started=$SECONDS
xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- \
  /usr/bin/python3 "$wakeminder_lib/orca_journey.py" "${runs[@]}" \
  3>&1 >"$scratch/session.log" 2>&1 || status=$?
echo "check-orca: ${#runs[@]} runs in $((SECONDS - started)) s"
if [ $status -ne 0 ]; then
  echo "check-orca: the virtual session's own output:" >&2
  sed 's/^/  /' "$scratch/session.log" >&2
  for output in program screen-reader; do
    if [ -s "$scratch/$output.out" ]; then
      echo "check-orca: the $output's output:" >&2
      sed 's/^/  /' "$scratch/$output.out" >&2
    fi
  done
fi
exit $status
