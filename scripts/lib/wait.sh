# The scripts' one bounded wait, and the windows on the X display it waits for. Source it.
#
#   wait_until 20 "$pid" find_window 'CWakeminder Demo App'   # 0 once that window is there
#   wait_until 5 "" test -s "$log"                            # no process to watch

# wait_until SECONDS PID COMMAND...: runs COMMAND in this shell (so that it may set variables)
# every 0.05 s until it succeeds, and succeeds then; fails once SECONDS have passed or process PID
# has ended (PID "": no process to watch).
wait_until() {
  local seconds=$1 pid=$2 deadline
  shift 2
  deadline=$((SECONDS + seconds))
  while :; do
    "$@" && return 0
    [ $SECONDS -lt $deadline ] || return 1
    [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
}

# find_window PATTERN: sets window to the id of the first visible window on $DISPLAY whose title
# matches the regular expression PATTERN; fails when there is none.
find_window() {
  window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
  [ -n "$window" ]
}

# no_window PATTERN: succeeds when no visible window on $DISPLAY has a title matching PATTERN.
no_window() {
  local window
  ! find_window "$1"
}
