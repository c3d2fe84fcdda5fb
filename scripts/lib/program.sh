# Shared by the scripts that start the program (run.sh, screenshot.sh, check-x11-click.sh).
# Source it from the repository's root.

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
    window=$(xwininfo -root -tree 2>/dev/null | awk '/CWakeminder Demo App/ {print $1; exit}')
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
