#!/usr/bin/env bash
# Figures of the Windows program under Wine, side by side with a bare Win32 dialog built from the
# same template (bench/bare_dialog.cpp): the same Wine prefix, the same virtual X server, runs
# taken in turn. A benchmark, run by hand; it measures and never passes or fails:
#   - start to window shown: from starting the program to its window being mapped (polled every
#     few milliseconds with xdotool), on a prefix whose wineserver has ended, as a first start is;
#   - idle CPU with the display running: the CPU time of the program, of the rest of its Wine
#     session (wineserver, services) and of the X server over an idle spell, per cent of one core;
#   - alarm time to log line: from the alarm's time to its line being in Wakeminder.log on disk
#     (the file looked at without pause from a quarter second before the alarm). The program's
#     alarm is set through its dialog for a whole second a few seconds ahead (typed into "Alarm
#     Time", "Set Alarm" clicked); the bare dialog's comes from its command line and takes the
#     same path: a waitable timer on a worker thread, a posted message, the line appended on the
#     UI thread.
#   bench/wine_figures.sh [build-dir] [runs] [idle-seconds]    (default build/windows 5 10)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/wine.sh
source scripts/lib/windows_dialog.sh

build=$(realpath -e "${1:-build/windows}")
runs=${2:-5}
idle=${3:-10}
program=$build/app/wakeminder.exe
bare=$build/bench/bare_dialog.exe
dialog_probe=$build/tests/windows/dialog_probe.exe
for file in "$program" "$bare" "$dialog_probe"; do
  [ -f "$file" ] || { echo "wine_figures: no $file (build the windows preset)" >&2; exit 1; }
done
clock_ticks=$(getconf CLK_TCK)

wine_find
work=$(mktemp -d "${TMPDIR:-/tmp}/wakeminder-figures.XXXXXX")
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; wine_stop; xvfb_stop; rm -rf "$work"' EXIT
wine_prefix_init build/windows-wine
xvfb_start "$work"

now_ms() { date +%s%3N; }

# CPU ticks so far of: the process PID, every other process of this Wine prefix, and the X server.
cpu_ticks() {
  python3 - "$1" "$WINEPREFIX" "$xvfb_pid" <<'PY'
import os, sys
program, prefix, xvfb = int(sys.argv[1]), sys.argv[2].encode(), int(sys.argv[3])
def ticks(pid):
    with open(f"/proc/{pid}/stat", "rb") as stat:
        fields = stat.read().rsplit(b")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime
session = 0
for name in os.listdir("/proc"):
    if not name.isdigit() or int(name) == program:
        continue
    try:
        with open(f"/proc/{name}/environ", "rb") as environ:
            if b"WINEPREFIX=" + prefix not in environ.read().split(b"\0"):
                continue
        session += ticks(name)
    except OSError:
        pass
print(ticks(program), session, ticks(xvfb))
PY
}

# Waits for the log's first line and prints its delay behind ALARM-MS (ms since 1970); for at most
# 60 s. Until a quarter second before the alarm the file is looked at every few milliseconds; from
# then on without pause, so that the figure is not a polling period's multiple.
wait_for_log_line() {
  python3 - "$1" "$2" <<'PY'
import os, sys, time
log, alarm = sys.argv[1], int(sys.argv[2]) / 1000
deadline = time.monotonic() + 60
while time.monotonic() < deadline:
    try:
        if os.stat(log).st_size > 0:
            print(f"{(time.time() - alarm) * 1000:.2f}")
            sys.exit(0)
    except FileNotFoundError:
        pass
    if time.time() < alarm - 0.25:
        time.sleep(0.005)
sys.exit("no log line within 60 s")
PY
}

# One run of NAME (program or bare): prints "start-ms program% session% xserver% alarm-ms".
run_once() {
  local name=$1 exe alarm_ms started shown before after
  local dir=$work/$name-run
  rm -rf "$dir" && mkdir "$dir"
  wine_gui_ready
  started=$(now_ms)
  if [ "$name" = bare ]; then
    # Its alarm comes after the idle spell: whole seconds, as the program's.
    alarm_ms=$(( (started / 1000 + idle + 8) * 1000 ))
    (cd "$dir" && exec "$wine" "$bare" --alarms "$alarm_ms" 1000 1) &
  else
    (cd "$dir" && exec "$wine" "$program") &
  fi
  pid=$!
  wine_wait_for_window "$dialog_title" "$pid" 30 >/dev/null
  shown=$(now_ms)
  # The first ticks, and the window painted, before the idle spell starts.
  dialog_wait_text "$IDC_TIME" '^[0-9]{2}:[0-9]{2}:[0-9]{2}$' >/dev/null
  read -r -a before < <(cpu_ticks "$pid")
  local spell_start
  spell_start=$(now_ms)
  sleep "$idle"
  read -r -a after < <(cpu_ticks "$pid")
  local spell=$(( $(now_ms) - spell_start ))
  if [ "$name" = program ]; then
    # A whole second eight seconds ahead, typed in the picker's format (12 or 24 hours).
    alarm_ms=$(( ($(now_ms) / 1000 + 8) * 1000 ))
    local h m s
    read -r h m s < <(date -d "@$((alarm_ms / 1000))" '+%-H %M %S')
    [[ $(dialog_text "$IDC_ALARM_TIME") =~ (AM|PM)$ ]] && { h=$((h % 12)); [ "$h" -eq 0 ] && h=12; }
    dialog_type_time "$IDC_ALARM_TIME" "$h" "$m" "$s"
    dialog_click "$IDC_SET_ALARM"
  fi
  local delay
  delay=$(wait_for_log_line "$dir/Wakeminder.log" "$alarm_ms")
  xdotool key Escape
  timeout 30 tail --pid="$pid" -f /dev/null || kill "$pid"
  wait "$pid" || true
  pid=""
  awk -v start=$((shown - started)) -v spell="$spell" -v hz="$clock_ticks" -v delay="$delay" \
    -v p0="${before[0]}" -v p1="${after[0]}" -v s0="${before[1]}" -v s1="${after[1]}" \
    -v x0="${before[2]}" -v x1="${after[2]}" 'BEGIN {
      k = 100000 / (spell * hz)
      printf "%d %.2f %.2f %.2f %s\n", start, (p1 - p0) * k, (s1 - s0) * k, (x1 - x0) * k, delay
    }'
}

echo "runs: $runs of each, idle spell ${idle} s; Wine $("$wine" --version)"
printf '%-8s %4s %14s %12s %12s %12s %14s\n' what run start-ms program-cpu% wine-cpu% xvfb-cpu% alarm-to-log-ms
for run in $(seq "$runs"); do
  for name in bare program; do
    read -r start p s x delay < <(run_once "$name")
    printf '%-8s %4d %14d %12s %12s %12s %14s\n' "$name" "$run" "$start" "$p" "$s" "$x" "$delay" |
      tee -a "$work/figures"
  done
done
echo "medians:"
for name in bare program; do
  awk -v name="$name" '$1 == name' "$work/figures" | python3 -c '
import statistics, sys
rows = [line.split() for line in sys.stdin]
name = rows[0][0]
columns = list(zip(*rows))[2:]
print(f"{name:<8} median", " ".join(f"{statistics.median(float(v) for v in c):>12.2f}" for c in columns))
'
done
