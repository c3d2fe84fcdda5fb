#!/usr/bin/env bash
# Checks the whole path from the X server to the dialog's handlers: starts the real program on a
# virtual X server (Xvfb) with the accessibility bus (AT-SPI) running, clicks day 15 of the
# "Alarm Date" calendar (day 14 on the 15th, so that the click changes the date) and then
# "Set Alarm" with synthesised X events (xdotool), and reads the "Next Alarm" text back over the
# accessibility bus, as a screen reader would. Where to click is read from the same bus. On the
# way it checks that a radio button is heard as one. The program runs once today and once at each
# of a few pinned days (scripts/lib/pinned-run.sh: its clock alone starts at noon of that day), so
# that what is expected never depends on the day the check runs.
#   scripts/check-x11-click.sh [build-dir]   (default build/release; builds the program there)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/program.sh

build_dir=${1:-build/release}
program=$(build_program "$build_dir")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
# A month's first row and last day, a year's end and a leap day.
export WAKEMINDER_DAYS="today 2027-01-03 2026-12-24 2027-05-31 2028-02-29"
export WAKEMINDER_PROGRAM=$program WAKEMINDER_LIB=$wakeminder_lib XDG_RUNTIME_DIR=$scratch
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- /usr/bin/python3 - <<'EOF'
import datetime
import os
import subprocess
import sys

sys.path.insert(0, os.environ["WAKEMINDER_LIB"])
from atspi import application, display_text, find, screen_box, wait_for  # noqa: E402

pinned_run = os.path.join(os.environ["WAKEMINDER_LIB"], "pinned-run.sh")


def click(node):
    left, top, width, height = screen_box(node)
    x, y = left + width // 2, top + height // 2
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True)


def check_at(day_name):
    """Runs the program at `day_name` (YYYY-MM-DD or today) and clicks through; returns what
    "Next Alarm" showed."""
    # Today is read before the program starts; a pinned day is the program's today.
    today = (datetime.date.today() if day_name == "today"
             else datetime.date.fromisoformat(day_name))
    day = 14 if today.day == 15 else 15
    program = subprocess.Popen([pinned_run, day_name, os.environ["WAKEMINDER_PROGRAM"]])
    try:
        wait_for("the dialog's window",
                 lambda: subprocess.run(["xdotool", "search", "--name", "CWakeminder Demo App"],
                                        capture_output=True).returncode == 0)
        app = wait_for("the program on the accessibility bus", application)
        if find(app, "radio button", "Repeat Off") is None:
            sys.exit(f"check-x11-click: {day_name}: \"Repeat Off\" is not heard as a radio button")

        calendar = wait_for("the calendar", lambda: find(app, "table", "Alarm Date"))
        click(wait_for(f"day {day} in the calendar",
                       lambda: find(calendar, "table cell", str(day))))
        click(wait_for("\"Set Alarm\"", lambda: find(app, "push button", "Set Alarm")))

        expected = f"{today.month:02d}/{day:02d}/{today.year} "
        def next_alarm():
            node = display_text(app, "Next Alarm")
            return (node.get_name() if node is not None and node.get_name().startswith(expected)
                    else None)
        shown = wait_for(f"\"Next Alarm\" to show {expected.strip()}", next_alarm)
        print(f"check-x11-click: {day_name}: a click on day {day} and on \"Set Alarm\" armed "
              f"{shown}")
    except TimeoutError as error:
        sys.exit(f"check-x11-click: {day_name}: timed out waiting for {error}")
    finally:
        program.terminate()
        program.wait(timeout=10)
    # The next run's program must not be mistaken for this one on the bus.
    wait_for("the program to leave the accessibility bus", lambda: application() is None)


for name in os.environ["WAKEMINDER_DAYS"].split():
    check_at(name)
EOF
