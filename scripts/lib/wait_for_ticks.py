"""Waits until the running dialog's first display ticks are on the screen.

Before its first tick the dialog's display texts are empty. This waits, on $DISPLAY and over the
accessibility bus, until "Current Time" reads as a time and "Status" has a text, and then until the
time's pixels are painted (the inside of its label holds more than one colour), each within twenty
seconds; otherwise it says what never came and exits with 1.
    /usr/bin/python3 scripts/lib/wait_for_ticks.py   (the system Python, which has the bindings)
"""
import re
import subprocess
import sys

from atspi import application, display_text, screen_box, wait_for

# The sunken edge around a display text is drawn within this many pixels of its rectangle.
EDGE = 3


def shown(app, description, pattern):
    node = display_text(app, description)
    return node if node is not None and re.fullmatch(pattern, node.get_name()) else None


def painted(node):
    x, y, width, height = screen_box(node)
    if width <= 2 * EDGE or height <= 2 * EDGE:
        return False
    crop = f"{width - 2 * EDGE}x{height - 2 * EDGE}+{x + EDGE}+{y + EDGE}"
    colours = subprocess.run(["import", "-window", "root", "-crop", crop, "-format", "%k", "info:"],
                             capture_output=True, text=True).stdout.strip()
    return colours.isdigit() and int(colours) > 1


try:
    app = wait_for("the program on the accessibility bus", application)
    time_text = wait_for("\"Current Time\" to show a time",
                         lambda: shown(app, "Current Time", r"\d\d:\d\d:\d\d"))
    wait_for("\"Status\" to show a text", lambda: shown(app, "Status", r".+"))
    wait_for("the time to be painted", lambda: painted(time_text))
except TimeoutError as error:
    sys.exit(f"wait_for_ticks: the dialog's first display ticks did not come: timed out waiting "
             f"for {error}")
