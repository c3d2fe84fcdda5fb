#!/usr/bin/env bash
# Checks the dialog with a real screen reader once: starts the Orca screen reader and then the real
# program on a virtual X server (Xvfb) with the accessibility bus, and walks one keyboard-only
# journey with synthesised key presses (xdotool): Tab to the repeat radios, "Repeat every" by
# arrows, an interval typed and stepped, the end date's drop-down opened by F4, stepped and closed
# by Escape, the end condition "Repeat N Times" with a count of 2,
# "Set Today" and "Set Alarm", and the series running out. On the way it checks what Orca says
# (read from its debug log): each control's name and role, the number fields as spin buttons with
# their values as they change, a group's caption once as the focus enters it, the calendar's name
# with its date, and the status changes, but never the ticking clock. Each expected line is waited
# for (bounded); a failure names what was not heard, prints all that was and keeps Orca's log.
#   scripts/check-orca.sh [build-dir] [transcript]
#     build-dir   default build/release (the program is built there)
#     transcript  also save what Orca said, one line each, to this file
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/program.sh

build_dir=${1:-build/release}
transcript=${2:-}
[ -n "$transcript" ] && transcript=$(realpath -m "$transcript")
program=$(build_program "$build_dir")

# Orca, speech-dispatcher and Qt keep their settings, caches and sockets in a scratch home.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch"/{home,config,data,cache,runtime,work}
chmod 700 "$scratch/runtime"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data \
  XDG_CACHE_HOME=$scratch/cache XDG_RUNTIME_DIR=$scratch/runtime
export WAKEMINDER_PROGRAM=$program WAKEMINDER_LIB=$wakeminder_lib WAKEMINDER_SCRATCH=$scratch \
  WAKEMINDER_TRANSCRIPT=$transcript
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# On a desktop: nothing of its session (its Wayland display, its accessibility bus) is used.
unset WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb
cd "$scratch/work"

# The report goes to descriptor 3; the virtual session's daemons chatter into a log, shown on failure.
status=0
xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- /usr/bin/python3 - \
  3>&1 >"$scratch/session.log" 2>&1 <<'EOF' || status=$?
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile

from gi.repository import GLib

sys.path.insert(0, os.environ["WAKEMINDER_LIB"])
import atspi  # noqa: E402
from screen_reader import ScreenReader, transcript  # noqa: E402

Atspi = atspi.Atspi
scratch = os.environ["WAKEMINDER_SCRATCH"]
report = os.fdopen(3, "w")


def say(text):
    print(f"check-orca: {text}", file=report, flush=True)


def press(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)


def within(seconds, condition):
    """What `condition` gives once it is truthy, or None after `seconds`."""
    try:
        return atspi.wait_for("", condition, seconds)
    except TimeoutError:
        return None


class FocusWatch:
    """Where the keyboard focus is, as the bus reports it: the last node that said it took the
    focus (a node may keep a stale focused state, so the tree is not searched for one)."""

    def __init__(self):
        self._node = None
        self._listener = Atspi.EventListener.new(self._on_focus)
        self._listener.register("object:state-changed:focused")

    def _on_focus(self, event):
        if event.detail1 == 1:
            self._node = event.source

    def now(self):
        """(role, name, node) of the focused node, or None before any has taken the focus."""
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        node = self._node
        return None if node is None else (node.get_role_name(), node.get_name(), node)


def inside(node, name):
    """Whether `node` or one of its ancestors is called `name`."""
    while node is not None and node.get_role_name() != "application":
        if node.get_name() == name:
            return True
        node = node.get_parent()
    return False


def spoken(lines):
    """One step's lines as one text: Orca may say a control's name and its role in two lines."""
    return " | ".join(lines)


class Journey:
    """The keyboard journey as steps: keys pressed, then what Orca says until the next keys."""

    def __init__(self, reader, focus, since):
        self.reader, self.focus = reader, focus
        self.failures = []
        self.since = since  # the first utterance of the current step

    def check(self, what, ok, lines=()):
        if ok:
            say(f"ok: {what}")
        else:
            self.failures.append(what)
            say(f"FAILED: {what} (heard in this step: {spoken(lines) or 'nothing'})")

    def keys(self, *keys):
        """Presses the keys; what Orca says from now on belongs to this step."""
        self.since = self.reader.mark()
        press(*keys)

    def heard(self, what, *patterns, absent=None, seconds=15):
        """Waits (bounded) until this step has said every pattern (regular expressions); with
        `absent`, also checks that the step never says that one."""
        def fits(lines):
            return all(re.search(p, spoken(lines)) for p in patterns)
        ok = self.reader.wait_until_said(self.since, fits, seconds) is not None
        lines = self.reader.lines(self.since)
        if ok and absent is not None:
            ok = re.search(absent, spoken(lines)) is None
        self.check(what, ok, lines)

    def _focus_moved_from(self, before, seconds=10):
        """The focus once it has left `before` (another role or name), or None after `seconds`."""
        def fresh():
            now = self.focus.now()
            return now if now is not None and (before is None or now[:2] != before[:2]) else None
        return within(seconds, fresh)

    def focus_to(self, key, names, tries=16):
        """Presses `key` until the focus is on a control called one of `names` (or, with a
        function, one it accepts: names(role, name, node)). Each press waits (bounded) for the
        focus to move and for Orca to speak. Returns the name reached, this step holding what Orca
        said for it, or None."""
        arrived = names if callable(names) else lambda role, name, node: name in names
        before = self.focus.now()
        for _ in range(tries):
            self.keys(key)
            moved = self._focus_moved_from(before)
            if moved is None:
                say(f"the focus did not leave {before[:2] if before else 'nothing'} on {key}")
                return None
            before = moved
            # Orca may still be speaking of the control before: wait for it to name this one.
            name = moved[1]
            self.reader.wait_until_said(
                self.since, lambda lines: any(name in line for line in lines) if name else lines,
                15)
            if arrived(*moved):
                return moved[1]
        say(f"{key} did not reach {names if callable(names) else ' or '.join(names)} in {tries} "
            "presses")
        return None


def said_date(day):
    """Patterns for `day` spoken in full: its number, its month's name and its year."""
    return [rf"\b{day.day}\b", day.strftime("%B"), str(day.year)]


today = datetime.date.today()
program = None
reader = None
failures = ["the journey did not run to its end"]
try:
    reader = ScreenReader(scratch)
    focus = FocusWatch()
    say("Orca is up; starting the program")
    start = reader.mark()
    program = subprocess.Popen([os.environ["WAKEMINDER_PROGRAM"]],
                               stdout=open(os.path.join(scratch, "program.out"), "w"),
                               stderr=subprocess.STDOUT)
    window = atspi.wait_for("the dialog's window", lambda: subprocess.run(
        ["xdotool", "search", "--name", "CWakeminder Demo App"],
        capture_output=True, text=True).stdout.split())[0]
    atspi.wait_for("the program on the accessibility bus", atspi.application)
    # No window manager gives the new window the keyboard: do what one would.
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)

    journey = Journey(reader, focus, start)
    journey.heard("the window's title", r"CWakeminder Demo App")
    journey.heard("\"Set Alarm\" as a push button", r"Set Alarm", r"push button")

    reached = journey.focus_to("Tab", lambda role, name, node: inside(node, "Alarm Date"))
    journey.check("Tab reaches the calendar \"Alarm Date\"", reached is not None,
                  reader.lines(journey.since))
    if reached is not None:
        journey.heard(f"the calendar speaks \"Alarm Date\" and {today:%B} {today.day}, "
                      f"{today.year}", r"Alarm Date", *said_date(today))
        tomorrow = today + datetime.timedelta(days=1)
        journey.keys("Right")
        journey.heard(f"Right in the calendar speaks {tomorrow:%B} {tomorrow.day}, {tomorrow.year}",
                      *said_date(tomorrow))
        journey.keys("Left")
        journey.heard(f"Left speaks {today:%B} {today.day}, {today.year} again", *said_date(today))

    reached = journey.focus_to("Tab", ["Repeat Off"])
    journey.check("Tab reaches the repeat radios (\"Repeat Off\")", reached is not None,
                  reader.lines(journey.since))
    if reached:
        journey.heard("entering the repeat radios speaks \"Repeat Settings\"", r"Repeat Settings")
        journey.heard("\"Repeat Off\" as a radio button", r"Repeat Off", r"radio button")

        journey.keys("Down")
        journey.heard("Down: \"Repeat every\" as a radio button", r"Repeat every", r"radio button")
        journey.keys("Down")
        journey.heard("Down: \"Repeat by Day of Month\"", r"Repeat by Day of Month",
                      r"radio button")
        # The end conditions' number and date come next in tab order, then the day of the month.
        reached = journey.focus_to("Tab", ["Day of Month"])
        journey.check("Tab reaches \"Day of Month\"", reached is not None)
        journey.heard("\"Day of Month\" as a spin button with a value", r"Day of Month",
                      r"spin button", r"\b\d+\b")
        reached = journey.focus_to("shift+Tab", ["Repeat by Day of Month"])
        journey.check("Shift+Tab goes back to \"Repeat by Day of Month\"", reached is not None)
        journey.keys("Down")
        journey.heard("Down: \"Repeat by Weekday\"", r"Repeat by Weekday", r"radio button")
        reached = journey.focus_to("Tab", ["Sun"])
        journey.check("Tab reaches the weekdays (\"Sun\")", reached is not None)
        journey.heard("entering the weekdays speaks \"Day of the Week\"", r"Day of the Week")
        journey.heard("\"Sun\" as a check box", r"\bSun\b", r"check box")
        reached = journey.focus_to("shift+Tab", ["Repeat by Weekday"])
        journey.check("Shift+Tab goes back to the checked radio", reached is not None)
        journey.heard("going back into the radios speaks \"Repeat Settings\" again",
                      r"Repeat Settings")
        journey.keys("Up", "Up")
        journey.heard("Up Up: \"Repeat every\" again", r"Repeat every", r"radio button")

        reached = journey.focus_to("Tab", ["Days"])
        journey.check("Tab reaches the interval (\"Days\")", reached is not None)
        journey.heard("entering the interval speaks \"Interval\"", r"Interval")
        journey.heard("\"Days\" as a spin button with its value 0", r"Days", r"spin button",
                      r"\b0\b")
        journey.keys("Up")
        journey.heard("Up in \"Days\" speaks the new value 1", r"\b1\b")
        journey.keys("Down")
        journey.heard("Down in \"Days\" speaks the new value 0", r"\b0\b")
        journey.keys("Tab")
        journey.heard("Tab within the interval: \"Hours\" as a spin button, the caption not again",
                      r"Hours", r"spin button", absent=r"Interval")
        journey.keys("Tab")
        journey.heard("\"Minutes\" as a spin button", r"Minutes", r"spin button")
        journey.keys("Tab")
        journey.heard("\"Seconds\" as a spin button", r"Seconds", r"spin button")
        # Five seconds apart: long enough for "Armed" to show on the display's ticks.
        journey.keys("ctrl+a", "5")
        journey.keys("Up")
        journey.heard("Up after typing 5 in \"Seconds\" speaks 6", r"\b6\b")
        journey.keys("Down")
        journey.heard("Down in \"Seconds\" speaks 5", r"\b5\b")
        journey.keys("Tab")
        journey.heard("\"Milliseconds\" as a spin button", r"Milliseconds", r"spin button")

        end_radios = ["Repeat Forever", "Repeat N Times", "Repeat Until Date"]
        reached = journey.focus_to("Tab", end_radios)
        journey.check("Tab reaches the end conditions", reached is not None,
                      reader.lines(journey.since))
        if reached:
            journey.heard("entering the end conditions speaks \"Repeat End Conditions\"",
                          r"Repeat End Conditions")
            if reached != "Repeat N Times":
                journey.focus_to("Down", ["Repeat N Times"], tries=2)
            journey.heard("\"Repeat N Times\" as a radio button", r"Repeat N Times",
                          r"radio button")
            # The end date's drop-down on the way: F4 opens it, the arrows speak each day,
            # Escape takes the day back and speaks the picker again.
            journey.keys("Down")
            journey.heard("Down: \"Repeat Until Date\"", r"Repeat Until Date", r"radio button")
            if journey.focus_to("Tab", ["Until Date"], tries=30):
                journey.keys("F4")
                journey.heard("F4 in \"Until Date\" opens its drop-down on today",
                              r"Until Date", *said_date(today))
                tomorrow = today + datetime.timedelta(days=1)
                journey.keys("Right")
                journey.heard("Right in the drop-down speaks tomorrow", *said_date(tomorrow))
                journey.keys("Escape")
                journey.heard("Escape closes it and speaks the picker again", r"Until Date",
                              r"spin button")
            else:
                journey.check("Tab reaches \"Until Date\"", False, reader.lines(journey.since))
            journey.focus_to("Tab", end_radios)
            journey.focus_to("Up", ["Repeat N Times"], tries=2)
            journey.heard("Up: \"Repeat N Times\" again", r"Repeat N Times", r"radio button")

        reached = journey.focus_to("Tab", ["Count"])
        journey.check("Tab reaches \"Count\"", reached is not None, reader.lines(journey.since))
        if reached:
            journey.heard("entering \"Count\" speaks \"Repeat End Conditions\"",
                          r"Repeat End Conditions")
            journey.heard("\"Count\" as a spin button with its value", r"Count", r"spin button",
                          r"\b\d+\b")
            journey.keys("ctrl+a", "2")
            journey.keys("Up")
            journey.heard("Up after typing 2 in \"Count\" speaks 3", r"\b3\b")
            journey.keys("Down")
            journey.heard("Down in \"Count\" speaks 2", r"\b2\b")

    # "Set Today" puts the alarm at this second, "Set Alarm" next to it arms it.
    reached = journey.focus_to("Tab", ["Set Today"])
    journey.check("Tab reaches \"Set Today\"", reached is not None, reader.lines(journey.since))
    if reached:
        journey.keys("space")
        reached = journey.focus_to("Tab", ["Set Alarm"])
    journey.check("Tab reaches \"Set Alarm\"", reached is not None, reader.lines(journey.since))
    if reached:
        journey.keys("Return")
        journey.heard("\"Set Alarm\": the status \"Armed\" is announced", r"(?<!Not )\bArmed\b",
                      seconds=20)
        journey.heard("the focus leaves the controls the arming disabled, for \"ABORT\"",
                      r"ABORT", r"push button")
        journey.heard("the series' end: the status \"Not Armed\" is announced", r"\bNot Armed\b",
                      seconds=60)
        log = os.path.join(os.getcwd(), "Wakeminder.log")
        alarms = within(20, lambda: (lambda n: n if n >= 3 else None)(
            sum(1 for _ in open(log)) if os.path.exists(log) else 0))
        journey.check(f"three alarms in the log (found {alarms or 'fewer'})", alarms == 3)

    ticks = [line for line in reader.lines() if re.fullmatch(r"\d\d:\d\d:\d\d\.?", line)]
    journey.check("the ticking clock is never spoken", not ticks, ticks)
    failures = journey.failures
except Exception as error:  # reported with the transcript, after everything started is stopped
    failures = [str(error)]
    say(f"FAILED: {type(error).__name__}: {error}")
finally:
    if program is not None:
        program.terminate()
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
    if reader is not None:
        reader.stop()

lines = reader.lines() if reader is not None else []
if os.environ.get("WAKEMINDER_TRANSCRIPT"):
    with open(os.environ["WAKEMINDER_TRANSCRIPT"], "w") as f:
        f.write("".join(line + "\n" for line in lines))
if failures:
    say(f"{len(failures)} check(s) failed; all that Orca said:\n{transcript(lines)}")
    if reader is not None and os.path.exists(reader.log):
        kept = shutil.copy(reader.log, tempfile.mkstemp(prefix="check-orca-debug.", suffix=".log")[1])
        say(f"Orca's whole debug log: {kept}")
    sys.exit(1)
say("Orca spoke the whole keyboard journey as expected")
EOF
if [ $status -ne 0 ]; then
  echo "check-orca: the virtual session's own output:" >&2
  sed 's/^/  /' "$scratch/session.log" >&2
  for output in program screen-reader; do
    if [ -s "$scratch/$output.out" ]; then
      echo "check-orca: the $output's output:" >&2
      sed 's/^/  /' "$scratch/$output.out" >&2
    fi
  done
fi
exit $status
