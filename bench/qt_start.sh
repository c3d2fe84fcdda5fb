#!/usr/bin/env bash
# The program's start on Linux, side by side with a bare Qt dialog built from the same template
# with the same timer (bench/bare_qt_dialog.cpp): the same virtual X server, runs taken in turn,
# each started and timed by bench/first_paint from its start to its window mapped and to the
# window's first paint. A benchmark, run by hand; it measures and never passes or fails.
#   bench/qt_start.sh [build-dir] [runs]    (default build/release 5)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -e "${1:-build/release}")
runs=${2:-5}
program=$build/app/wakeminder
bare=$build/bench/bare_qt_dialog
first_paint=$build/bench/first_paint
for file in "$program" "$bare" "$first_paint"; do
  [ -x "$file" ] || { echo "qt_start: no $file (build the release preset)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/wakeminder-start.XXXXXX")
xvfb_pid=""
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
# A display of its own: Xvfb picks a free number and writes it on descriptor 3.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "qt_start: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb

# One warm-up start of each, so that the first measured run does not pay for cold caches.
for exe in "$bare" "$program"; do
  (cd "$work" && "$first_paint" "$exe") >/dev/null
done
printf '%-8s %4s %10s %10s\n' what run map-ms paint-ms
for run in $(seq "$runs"); do
  for name in bare program; do
    exe=$bare
    [ "$name" = program ] && exe=$program
    read -r map paint < <(cd "$work" && "$first_paint" "$exe")
    printf '%-8s %4d %10s %10s\n' "$name" "$run" "$map" "$paint" | tee -a "$work/figures"
  done
done
python3 - "$work/figures" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
med = {}
for name in ("bare", "program"):
    mine = [r for r in rows if r[0] == name]
    med[name] = [statistics.median(float(r[i]) for r in mine) for i in (2, 3)]
    print(f"{name:<8} median {med[name][0]:10.2f} {med[name][1]:10.2f}")
print(f"program/bare     {med['program'][0] / med['bare'][0]:10.3f} {med['program'][1] / med['bare'][1]:10.3f}")
PY
