# Shared by the scripts that start the program (run.sh, screenshot.sh, check-x11-click.sh).
# Source it from the repository's root.

wakeminder_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$wakeminder_lib/wait.sh"

# build_program [build-dir]: builds the program (its progress on stderr) and prints its absolute path.
# build/release is configured with its preset; any other directory as a plain Release build.
build_program() {
  local build_dir=${1:-build/release}
  if [ "$build_dir" = build/release ]; then
    cmake --preset release >/dev/null
  else
    cmake -S "$PWD" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build_dir" --target wakeminder >&2
  echo "$(cd "$build_dir/app" && pwd)/wakeminder"
}

# wait_for_window PID: waits until the dialog's window is mapped on $DISPLAY, for at most twenty
# seconds or until process PID ends, and prints the window's id. Fails when no window came.
wait_for_window() {
  local window=""
  if wait_until 20 "$1" find_window 'CWakeminder Demo App'; then
    echo "$window"
    return 0
  fi
  echo "The dialog did not appear." >&2
  return 1
}

# show_on_virtual_display PROGRAM SHOT [keep]: starts PROGRAM in the current directory on a virtual
# X server (Xvfb) with an accessibility bus, waits (bounded) for its window and its first display
# ticks on the screen, and saves a PNG of the window to SHOT. Then it stops the program and
# succeeds if the PNG was saved; with "keep" it reports a failed PNG, leaves the program running
# until it ends or the script is interrupted, and returns the program's status. The program's own
# output goes to the terminal; the session's daemons' start-up chatter goes to a log that is named
# only when something failed. The virtual session runs in a session of its own, so that Ctrl+C in
# the terminal reaches only the program (through this function), which then ends as its close
# box would, while its X server is still there.
show_on_virtual_display() {
  local program=$1 shot=$2 keep=${3:-} runtime="" status=0 session_log pid_file session
  # A bare virtual display has no session around it: give Qt the private runtime directory a
  # desktop session would.
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    runtime=$(mktemp -d)
  fi
  session_log=$(mktemp "${TMPDIR:-/tmp}/wakeminder-session.XXXXXX")
  pid_file=$session_log.pid
  WAKEMINDER_PROGRAM=$program WAKEMINDER_SHOT=$shot WAKEMINDER_KEEP=$keep \
    WAKEMINDER_LIB=$wakeminder_lib WAKEMINDER_PID_FILE=$pid_file \
    XDG_RUNTIME_DIR=${runtime:-$XDG_RUNTIME_DIR} QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    setsid xvfb-run -a -s "-screen 0 ${WAKEMINDER_SCREEN:-1024x768x24}" dbus-run-session -- bash -c '
      # Descriptors 3 and 4 are the terminal; 1 and 2 the session log.
      source "$WAKEMINDER_LIB/program.sh"
      "$WAKEMINDER_PROGRAM" >&3 2>&4 &
      pid=$!
      echo $pid >"$WAKEMINDER_PID_FILE"
      trap "kill $pid 2>/dev/null" INT TERM HUP
      shot=1
      if window=$(wait_for_window $pid 2>&4) &&
          /usr/bin/python3 "$WAKEMINDER_LIB/wait_for_ticks.py" 2>&4 &&
          import -window "$window" "$WAKEMINDER_SHOT"; then
        shot=0
      fi
      if [ -z "$WAKEMINDER_KEEP" ]; then
        kill $pid 2>/dev/null
        wait $pid 2>/dev/null
        exit $shot
      fi
      if [ $shot -eq 0 ]; then
        echo "Screenshot of the dialog at start-up: $WAKEMINDER_SHOT" >&3
      else
        echo "No screenshot of the dialog was saved." >&4
      fi
      wait $pid
    ' 3>&1 4>&2 >"$session_log" 2>&1 &
  session=$!
  # Ctrl+C, a hang-up or a kill of this script: the program ends as its close box would.
  trap '[ -s "$pid_file" ] && kill "$(cat "$pid_file")" 2>/dev/null' INT TERM HUP
  # A signal ends the wait early; wait on until the session has ended.
  while :; do
    wait $session && status=0 || status=$?
    kill -0 $session 2>/dev/null || break
  done
  trap - INT TERM HUP
  [ -n "$runtime" ] && rm -rf "$runtime"
  rm -f "$pid_file"
  if [ $status -ne 0 ] && [ -s "$session_log" ]; then
    echo "The virtual session's log (X server, D-Bus and accessibility daemons): $session_log" >&2
  else
    rm -f "$session_log"
  fi
  return $status
}
