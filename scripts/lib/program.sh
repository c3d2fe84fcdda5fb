# Shared by the scripts that start the program (run.sh, screenshot.sh, check-x11-click.sh).
# Source it from the repository's root.

wakeminder_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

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
  local pid=$1 window="" _
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name 'CWakeminder Demo App' 2>/dev/null | head -n 1)
    if [ -n "$window" ]; then
      echo "$window"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "The dialog did not appear." >&2
  return 1
}

# show_on_virtual_display PROGRAM SHOT [keep]: starts PROGRAM in the current directory on a virtual
# X server (Xvfb) with an accessibility bus, waits (bounded) for its window and its first display
# ticks on the screen, and saves a PNG of the window to SHOT. Then it stops the program and
# succeeds if the PNG was saved; with "keep" it reports a failed PNG, leaves the program running
# until it ends or the script is interrupted, and returns the program's status.
show_on_virtual_display() {
  local program=$1 shot=$2 keep=${3:-} runtime="" status=0
  # A bare virtual display has no session around it: give Qt the private runtime directory a
  # desktop session would.
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    runtime=$(mktemp -d)
  fi
  WAKEMINDER_PROGRAM=$program WAKEMINDER_SHOT=$shot WAKEMINDER_KEEP=$keep \
    WAKEMINDER_LIB=$wakeminder_lib XDG_RUNTIME_DIR=${runtime:-$XDG_RUNTIME_DIR} \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash -c '
      source "$WAKEMINDER_LIB/program.sh"
      "$WAKEMINDER_PROGRAM" &
      pid=$!
      trap "kill $pid 2>/dev/null" INT TERM
      shot=1
      if window=$(wait_for_window $pid) && /usr/bin/python3 "$WAKEMINDER_LIB/wait_for_ticks.py" &&
          import -window "$window" "$WAKEMINDER_SHOT"; then
        shot=0
      fi
      if [ -z "$WAKEMINDER_KEEP" ]; then
        kill $pid 2>/dev/null
        wait $pid 2>/dev/null
        exit $shot
      fi
      if [ $shot -eq 0 ]; then
        echo "Screenshot of the dialog at start-up: $WAKEMINDER_SHOT"
      else
        echo "No screenshot of the dialog was saved." >&2
      fi
      wait $pid
    ' || status=$?
  [ -n "$runtime" ] && rm -rf "$runtime"
  return $status
}
