"""Reading the running program over the accessibility bus (AT-SPI), as a screen reader does.

Shared by the scripts that check or wait for what the dialog shows. A wait that runs out raises
TimeoutError with what it waited for; the calling script reports it and fails:

    app = wait_for("the program on the accessibility bus", application)
    calendar = wait_for("the calendar", lambda: find(app, "table", "Alarm Date"))
"""
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def wait_for(what, condition, seconds=20.0):
    """Polls `condition` every 0.1 s until it gives something truthy and returns that; raises
    TimeoutError(what) after `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise TimeoutError(what)


def nodes(node):
    """`node` and everything below it, depth first."""
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from nodes(child)


def application(name="wakeminder"):
    """The application called `name` on the bus, or None while it is not there."""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name:
            return app
    return None


def find(app, role, name):
    """The first node below `app` with that role name and accessible name, or None."""
    for node in nodes(app):
        if node.get_role_name() == role and node.get_name() == name:
            return node
    return None


def display_text(app, description):
    """The display text described as `description` ("Current Time", "Status", "Next Alarm"), or None.
    "Status" is a notification, since its changes are announced; the others are labels."""
    for node in nodes(app):
        if (node.get_role_name() in ("label", "notification") and
                node.get_description() == description):
            return node
    return None


def screen_box(node):
    """The node's rectangle on the screen: (x, y, width, height)."""
    box = node.get_extents(Atspi.CoordType.SCREEN)
    return box.x, box.y, box.width, box.height
