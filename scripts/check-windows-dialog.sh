#!/usr/bin/env bash
# The Windows program end to end under Wine, as a person uses it: on a virtual X server it picks a
# day on the "Alarm Date" calendar (tomorrow, or yesterday on a month's last day) and types a time
# into "Alarm Time" with real X input (xdotool), presses "Set Alarm", and reads "Next Alarm" back
# from another process (dialog_probe.exe). An alarm in the future shows "Armed" until "ABORT"
# makes it "Not Armed" with nothing logged; one in the past fires at once and logs its line.
# Then Escape ends the program with status 0. The program runs today and at a few pinned days
# (its clock alone pinned, scripts/lib/pinned-run.sh; dialog_start), the expected dates computed
# from the program's day: a year's end, a month's first row, a month's last day and a leap day.
#   scripts/check-windows-dialog.sh [build-dir] [day...]
#     build-dir   default build/windows, already built
#     day         YYYY-MM-DD or today, instead of the table
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/wine.sh
source scripts/lib/windows_dialog.sh

report_name=check-windows-dialog
report_case=""  # the run's day, in every message
source scripts/lib/report.sh

build=$(realpath -e "${1:-build/windows}") || fail "no build folder ${1:-build/windows}"
shift $(($# < 1 ? $# : 1))
days=("$@")
[ ${#days[@]} -gt 0 ] || days=(today 2027-01-03 2026-12-24 2027-05-31 2028-02-29)
program=$build/app/wakeminder.exe
dialog_probe=$build/tests/windows/dialog_probe.exe
[ -f "$program" ] || fail "no $program (build the windows preset)"
[ -f "$dialog_probe" ] || fail "no $dialog_probe (build the windows preset)"
started=$SECONDS

wine_find || fail "no Wine"
work=$(mktemp -d "${TMPDIR:-/tmp}/wakeminder-dialog.XXXXXX")
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; wine_stop; xvfb_stop; rm -rf "$work"' EXIT
wine_prefix_init build/windows-wine || fail "setting up the Wine prefix"
xvfb_start "$work" || fail "no virtual X server"
log=$work/run/Wakeminder.log

# check_at DAY: the whole check with the program started at DAY (YYYY-MM-DD or today).
check_at() {
  local day_name=$1 on=$1 year month today last day future window picked hour expected line
  local status pinned
  [ "$on" = today ] && on=$(date +%F)
  report_case=$day_name
  say "the program starts on $on"
  # The calendar opens on the program's today: a day of its month other than today, tomorrow when
  # there is one.
  year=$(date -d "$on" +%Y) month=$(date -d "$on" +%m) today=$(date -d "$on" +%-d)
  last=$(date -d "$year-$month-01 +1 month -1 day" +%-d)
  if [ "$today" -lt "$last" ]; then day=$((today + 1)) future=1; else day=$((today - 1)) future=0; fi

  rm -rf "$work/run"
  mkdir "$work/run"
  dialog_start "$day_name" "$work/run" "$program" || fail "the program did not start"
  pid=$dialog_pid
  window=$(wine_wait_for_window "$dialog_title" "$pid" 30) || fail "the program showed no window"
  # Of the prefix's processes, the program's clock alone is pinned (none, today).
  pinned=$(dialog_pinned_pids | tr '\n' ' ')
  [ "$pinned" = "$([ "$day_name" = today ] || echo "$pid ")" ] ||
    fail "pinned clocks in processes ${pinned:-none}, not in the program ($pid) alone"
  dialog_wait_text "$IDC_TIME" '^[0-9]{2}:[0-9]{2}:[0-9]{2}$' >/dev/null ||
    fail "\"Current Time\" never showed a time"
  say "window $window is up and ticking"

  dialog_click_day "$IDC_ALARM_DATE" "$day" || fail "no day $day on the calendar"
  dialog_type_time "$IDC_ALARM_TIME" 11 45 30 || fail "no time picker"
  # The picker keeps the half of the day it opened on (12-hour format) or shows 24 hours.
  picked=$(dialog_wait_text "$IDC_ALARM_TIME" '^(11:45:30( AM| PM)?|23:45:30)$' 10) ||
    fail "the typed time did not reach \"Alarm Time\""
  hour=11
  [[ $picked == "11:45:30 PM" || $picked == 23:45:30 ]] && hour=23
  expected=$(printf '%s/%02d/%s %02d:45:30' "$month" "$day" "$year" "$hour")
  say "picked day $day and $picked; Set Alarm"

  dialog_click "$IDC_SET_ALARM" || fail "no \"Set Alarm\""
  dialog_wait_text "$IDC_NEXT_ALARM" "^${expected}\$" 20 >/dev/null ||
    fail "\"Next Alarm\" does not show $expected"
  say "\"Next Alarm\" shows $expected"

  if [ "$future" -eq 1 ]; then
    dialog_wait_text "$IDC_STATUS" '^Armed$' 10 >/dev/null || fail "an alarm tomorrow is not armed"
    dialog_click "$IDC_ABORT" || fail "no \"ABORT\""
    dialog_wait_text "$IDC_STATUS" '^Not Armed$' 10 >/dev/null || fail "ABORT did not disarm"
    [ ! -e "$log" ] || fail "an aborted alarm tomorrow logged: $(cat "$log")"
    say "armed, then ABORT: not armed, nothing logged"
  else
    dialog_wait_text "$IDC_STATUS" '^Not Armed$' 10 >/dev/null || fail "an alarm yesterday stays armed"
    # Handled at once: the line carries the program's today.
    line="^[A-Z]{3} $month/$(printf %02d "$today")/$year "'[0-9]{2}:[0-9]{2}:[0-9]{2}'$'\t''\*\*\* Alarm \*\*\*'$'\r''$'
    wait_until 10 "" grep -Esq "$line" "$log" || fail "an alarm yesterday logged no line"
    dialog_click "$IDC_ABORT" || fail "no \"ABORT\""
    say "an alarm yesterday fired at once and logged: $(tr -d '\r' <"$log")"
  fi

  xdotool key Escape
  timeout 30 tail --pid="$pid" -f /dev/null || fail "Escape did not end the program"
  status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status after Escape"
  say "ok: Escape ended it with 0 ($((SECONDS - started)) s so far)"
  wine_stop
  report_case=""
}
for day_name in "${days[@]}"; do
  check_at "$day_name"
done
say "ok: ${#days[@]} runs in $((SECONDS - started)) s"
