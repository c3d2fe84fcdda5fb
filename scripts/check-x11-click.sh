#!/usr/bin/env bash
# Checks the whole path from the X server to the dialog's handlers once: starts the real program
# on a virtual X server (Xvfb) with the accessibility bus (AT-SPI) running, clicks day 15 of the
# "Alarm Date" calendar (day 14 on the 15th, so that the click changes the date) and then "Set Alarm"
# with synthesised X events (xdotool), and reads the
# "Next Alarm" text back over the accessibility bus, as a screen reader would. Where to click is
# read from the same bus. On the way it checks that a radio button is heard as one.
#   scripts/check-x11-click.sh [build-dir]   (default build/release; builds the program there)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/program.sh

build_dir=${1:-build/release}
program=$(build_program "$build_dir")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
export WAKEMINDER_PROGRAM=$program WAKEMINDER_LIB=$wakeminder_lib XDG_RUNTIME_DIR=$scratch
# The month the calendar opens on, read before the program starts it, and a day other than today.
day=15
[ "$(date +%-d)" = 15 ] && day=14
export WAKEMINDER_DAY=$day WAKEMINDER_EXPECT_MONTH=$(date +%m) WAKEMINDER_EXPECT_YEAR=$(date +%Y)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- /usr/bin/python3 - <<'EOF'
import os
import subprocess
import sys

sys.path.insert(0, os.environ["WAKEMINDER_LIB"])
from atspi import application, display_text, find, screen_box, wait_for  # noqa: E402


def click(node):
    left, top, width, height = screen_box(node)
    x, y = left + width // 2, top + height // 2
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True)


program = subprocess.Popen([os.environ["WAKEMINDER_PROGRAM"]])
try:
    wait_for("the dialog's window",
             lambda: subprocess.run(["xdotool", "search", "--name", "CWakeminder Demo App"],
                                    capture_output=True).returncode == 0)
    app = wait_for("the program on the accessibility bus", application)
    if find(app, "radio button", "Repeat Off") is None:
        sys.exit("check-x11-click: \"Repeat Off\" is not heard as a radio button")

    calendar = wait_for("the calendar", lambda: find(app, "table", "Alarm Date"))
    day = os.environ["WAKEMINDER_DAY"]
    click(wait_for(f"day {day} in the calendar", lambda: find(calendar, "table cell", day)))
    click(wait_for("\"Set Alarm\"", lambda: find(app, "push button", "Set Alarm")))

    expected = f"{os.environ['WAKEMINDER_EXPECT_MONTH']}/{int(day):02d}/{os.environ['WAKEMINDER_EXPECT_YEAR']} "
    def next_alarm():
        node = display_text(app, "Next Alarm")
        return node.get_name() if node is not None and node.get_name().startswith(expected) else None
    shown = wait_for(f"\"Next Alarm\" to show {expected.strip()}", next_alarm)
    print(f"check-x11-click: a click on day {day} and on \"Set Alarm\" armed {shown}")
except TimeoutError as error:
    sys.exit(f"check-x11-click: timed out waiting for {error}")
finally:
    program.terminate()
    program.wait(timeout=10)
EOF
