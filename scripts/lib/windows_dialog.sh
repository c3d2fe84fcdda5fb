# Driving the Windows program's dialog under Wine as a person does: real X input (xdotool) to the
# control under the point, and its state read back from another process (dialog_probe.exe, built
# by the windows build). Shared by scripts/check-windows-dialog.sh, check-windows-setup.sh (the
# title), screenshot-windows.sh and bench/wine_figures.sh.
# Source it after scripts/lib/wine.sh, with $wine set, $DISPLAY on the dialog's X server, and
# $dialog_probe the probe's path.
#
#   dialog_text 1008                      # "12/25/2026 11:45:30"
#   dialog_click 1000                     # a click in the middle of "Set Alarm"
#   dialog_click_day 1004 25              # a click on day 25 of the month calendar
#   dialog_wait_text 1006 '^Armed$' 10    # the text, once it matches within ten seconds
#   dialog_start 2027-05-31 "$dir" "$program"   # the program on 31 May 2027 ($dialog_pid)

dialog_title=" CWakeminder Demo App"
dialog_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The control identifiers, IDC_SET_ALARM=1000 and so on, from the program's own header.
eval "$(sed -n 's/^inline constexpr int \(IDC_[A-Z_]*\) = \([0-9]*\);$/\1=\2/p' \
  "$(dirname "${BASH_SOURCE[0]}")/../../app/resource.h")"

# dialog_probe_run ARGS...: runs the probe on the dialog; its answer on stdout, without CRs.
dialog_probe_run() {
  local command=$1
  shift
  timeout 30 "$wine" "$dialog_probe" "$command" "$dialog_title" "$@" | tr -d '\r'
}

# dialog_text ID: the control's text.
dialog_text() { dialog_probe_run text "$1"; }

# dialog_click_at X Y: moves the pointer there and clicks the left button.
dialog_click_at() { xdotool mousemove --sync "$1" "$2" click 1; }

# dialog_click ID: clicks the middle of the control.
dialog_click() {
  local left top right bottom
  read -r left top right bottom < <(dialog_probe_run rect "$1") || return 1
  dialog_click_at $(((left + right) / 2)) $(((top + bottom) / 2))
}

# dialog_click_day ID DAY: clicks day DAY of the month the calendar ID shows.
dialog_click_day() {
  local x y
  read -r x y < <(dialog_probe_run day "$1" "$2") || return 1
  dialog_click_at "$x" "$y"
}

# dialog_type_time ID HOUR MINUTE SECOND: clicks the first (hour) field of the time picker ID and
# types the three numbers, moving to the next field with the Right key after each. (On Windows a
# field typed full moves on by itself; Wine's picker does not.)
dialog_type_time() {
  local left top right bottom
  read -r left top right bottom < <(dialog_probe_run rect "$1") || return 1
  dialog_click_at $((left + 8)) $(((top + bottom) / 2))
  xdotool type "$2"
  xdotool key Right
  xdotool type "$3"
  xdotool key Right
  xdotool type "$4"
}

# dialog_wait_text ID REGEX [SECONDS]: waits (default 20 s) until the control's text matches the
# extended regular expression REGEX and prints it; fails with the last text seen.
dialog_wait_text() {
  local id=$1 pattern=$2 seconds=${3:-20} text=""
  if wait_until "$seconds" "" dialog_text_matches "$id" "$pattern"; then
    echo "$text"
    return 0
  fi
  echo "control $id still shows '$text', not /$pattern/" >&2
  return 1
}

# dialog_text_matches ID REGEX: sets text to the control's text; succeeds when it matches REGEX.
dialog_text_matches() {
  text=$(dialog_text "$1") || text=""
  [[ $text =~ $2 ]]
}

# dialog_prefix_pids PATTERN: the process ids of this prefix's processes whose command line
# matches PATTERN (pgrep -f), one a line.
dialog_prefix_pids() {
  local pid
  for pid in $(pgrep -f "$1"); do
    # A process may end while it is looked at.
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
      echo "$pid"
  done
  return 0
}

# dialog_pinned_pids: the process ids of this prefix's processes whose clock is pinned.
dialog_pinned_pids() {
  local pid
  for pid in $(dialog_prefix_pids .); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -q '^FAKETIME=' && echo "$pid"
  done
  return 0
}

# dialog_desktop_runs: succeeds while the prefix's desktop (explorer.exe /desktop) runs.
dialog_desktop_runs() {
  [ -n "$(dialog_prefix_pids 'explorer\.exe /desktop')" ]
}

# dialog_start DAY DIR PROGRAM: starts PROGRAM (the Windows program) under Wine in folder DIR,
# its clock pinned at DAY (YYYY-MM-DD, or today for the real clock; scripts/lib/pinned-run.sh),
# and sets $dialog_pid. A pinned program's children inherit the pin, and the first program with
# a window starts the prefix's wineserver, services and desktop (explorer.exe): those are started
# before it, unpinned, and stay until wine_stop. Fails when the desktop did not come up in 20 s.
dialog_start() {
  local day=$1 dir=$2 program=$3
  wine_gui_ready
  if [ "$day" != today ]; then
    "$wineserver" -p
    "$wine" explorer.exe /desktop >/dev/null 2>&1 &
    wait_until 20 "" dialog_desktop_runs || {
      echo "the prefix's desktop (explorer.exe) did not start" >&2
      return 1
    }
    # One round trip through the server and the desktop before the program's.
    dialog_probe_run text "$IDC_TIME" >/dev/null 2>&1 || true
  fi
  (cd "$dir" && exec "$dialog_lib/pinned-run.sh" "$day" "$wine" "$program") &
  dialog_pid=$!
}
