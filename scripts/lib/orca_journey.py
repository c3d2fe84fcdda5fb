"""The real program's keyboard journeys, heard through the Orca screen reader; run by
scripts/check-orca.sh inside its virtual session (Xvfb, a session bus, the accessibility bus).

    orca_journey.py RUN...    RUN: full@DAY or calendar@DAY; DAY: YYYY-MM-DD or today

Orca starts once; the program starts afresh for each run, at DAY (scripts/lib/pinned-run.sh pins
the program's clock alone, never Orca's), and what is expected is computed from DAY (in the C
locale's English month names). A full run walks the whole journey: the calendar, the repeat
radios, the interval, the end conditions with the end date's drop-down, "Set Today",
"Set Alarm" and the series running out. A calendar run walks only the calendar and end-date
steps: Right and Down in "Alarm Date", the end date's drop-down opened, stepped and taken with
Return, and Up in "Until Date"; each must speak the new date in full, never a bare day number.
Each expected line is waited for (bounded). The report goes to descriptor 3; a failure names
what was not heard and prints all that was, and Orca's debug log is kept.

Environment: WAKEMINDER_PROGRAM (the program), WAKEMINDER_LIB (this folder), WAKEMINDER_SCRATCH
(a scratch folder, the runs' working folders inside it), WAKEMINDER_TRANSCRIPT (empty, or a file
to save what Orca said to, one line each, each run's lines after a "# RUN" line).
"""
import calendar
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from gi.repository import GLib

sys.path.insert(0, os.environ["WAKEMINDER_LIB"])
import atspi  # noqa: E402
from screen_reader import ScreenReader, transcript  # noqa: E402

Atspi = atspi.Atspi
scratch = os.environ["WAKEMINDER_SCRATCH"]
pinned_run = os.path.join(os.environ["WAKEMINDER_LIB"], "pinned-run.sh")
report = os.fdopen(3, "w")

# A line that is a day number and nothing else: what a calendar said when it read a cell.
BARE_NUMBER = r"(?:^|\| )\d+\.?(?: \||$)"
# The window's title again: a reader that thinks a new window opened.
TITLE = r"CWakeminder Demo App"
END_RADIOS = ["Repeat Forever", "Repeat N Times", "Repeat Until Date"]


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

    def _pending(self):
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def forget(self):
        """Forgets the focus so far (the program that had it has ended)."""
        self._pending()
        self._node = None

    def now(self):
        """(role, name, node) of the focused node, or None before any has taken the focus."""
        self._pending()
        node = self._node
        if node is None:
            return None
        try:
            return node.get_role_name(), node.get_name(), node
        except GLib.Error:  # gone with its program
            return None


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


def full_date(day):
    """A pattern for one line that speaks `day` in full: its number, its month's name (or its
    short name, as a picker shows it) and its year, in any order ("Monday 4 January 2027",
    "January 4, 2027", "4 Jan 2027")."""
    parts = [rf"\b{day.day}\b", rf"\b(?:{day:%B}|{day:%b})\b", rf"\b{day.year}\b"]
    return r"(?:^|\| )" + "".join(rf"(?=[^|]*{part})" for part in parts)


def spoken_day(day):
    return f"{day:%A} {day.day} {day:%B} {day.year}"


def day_field_up(day):
    """The date after Up in a picker's day field: the day wraps within its month."""
    last = calendar.monthrange(day.year, day.month)[1]
    return day.replace(day=day.day % last + 1)


class Journey:
    """One run's keyboard journey as steps: keys pressed, then what Orca says until the next
    keys. Every verdict is reported with the run's name."""

    def __init__(self, name, reader, focus, since):
        self.name, self.reader, self.focus = name, reader, focus
        self.failures = []
        self.since = since  # the first utterance of the current step

    def check(self, what, ok, lines=()):
        if ok:
            say(f"ok: [{self.name}] {what}")
        else:
            self.failures.append(f"[{self.name}] {what}")
            say(f"FAILED: [{self.name}] {what} (heard in this step: {spoken(lines) or 'nothing'})")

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
        if ok and absent is not None:
            # Orca may go on after the awaited line: what it says in the next moment counts.
            time.sleep(0.5)
        lines = self.reader.lines(self.since)
        if ok and absent is not None:
            ok = re.search(absent, spoken(lines)) is None
        self.check(what, ok, lines)

    def heard_date(self, what, day, *patterns, window_stays=True):
        """Waits until this step has said `day` in full (and the patterns), and checks that it
        never said a bare number nor, if `window_stays`, the window's title (a key within the
        dialog opens no window; closing the drop-down's may well return to the dialog's)."""
        absent = f"{BARE_NUMBER}|{TITLE}" if window_stays else BARE_NUMBER
        self.heard(f"{what} speaks {spoken_day(day)}, no bare number"
                   f"{', not the window again' if window_stays else ''}",
                   full_date(day), *patterns, absent=absent)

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
                say(f"[{self.name}] the focus did not leave "
                    f"{before[:2] if before else 'nothing'} on {key}")
                return None
            before = moved
            # Orca may still be speaking of the control before: wait for it to name this one.
            name = moved[1]
            self.reader.wait_until_said(
                self.since, lambda lines: any(name in line for line in lines) if name else lines,
                15)
            if arrived(*moved):
                return moved[1]
        say(f"[{self.name}] {key} did not reach "
            f"{names if callable(names) else ' or '.join(names)} in {tries} presses")
        return None

    def reach(self, what, key, names, tries=16):
        """focus_to, with a failure reported when the control was not reached."""
        reached = self.focus_to(key, names, tries)
        self.check(f"{key} reaches {what}", reached is not None, self.reader.lines(self.since))
        return reached


def alarm_date_steps(journey, today):
    """Tab into "Alarm Date", then Right and Down: each speaks the date it moved to."""
    if not journey.reach("the calendar \"Alarm Date\"", "Tab",
                         lambda role, name, node: inside(node, "Alarm Date")):
        return
    journey.heard_date("Tab into \"Alarm Date\"", today, r"Alarm Date")
    right = today + datetime.timedelta(days=1)
    journey.keys("Right")
    journey.heard_date("Right in \"Alarm Date\"", right)
    journey.keys("Down")
    journey.heard_date("Down in \"Alarm Date\"", right + datetime.timedelta(days=7))


def until_date_steps(journey, today):
    """On "Until Date" (its day field): F4 opens the drop-down on today, Right speaks tomorrow,
    Return takes it and speaks it, Up in the day field speaks the day after in that month."""
    journey.keys("F4")
    journey.heard_date("F4 in \"Until Date\" opens its drop-down and", today, r"Until Date")
    tomorrow = today + datetime.timedelta(days=1)
    journey.keys("Right")
    journey.heard_date("Right in the drop-down", tomorrow)
    journey.keys("Return")
    journey.heard_date("Return takes the day and", tomorrow, r"Until Date", window_stays=False)
    journey.keys("Up")
    journey.heard_date("Up in the day field of \"Until Date\"", day_field_up(tomorrow))


def calendar_run(journey, today):
    """The calendar and end-date steps alone."""
    alarm_date_steps(journey, today)
    if not journey.reach("the repeat radios (\"Repeat Off\")", "Tab", ["Repeat Off"]):
        return
    # A repeat rule enables the end conditions.
    journey.keys("Down")
    journey.heard("Down: \"Repeat every\"", r"Repeat every", r"radio button")
    reached = journey.reach("the end conditions", "Tab", END_RADIOS, tries=30)
    if reached and reached != "Repeat Until Date":
        reached = journey.reach("\"Repeat Until Date\"", "Down", ["Repeat Until Date"], tries=2)
    if reached and journey.reach("\"Until Date\"", "Tab", ["Until Date"], tries=30):
        until_date_steps(journey, today)


def full_run(journey, today):
    """The whole journey."""
    alarm_date_steps(journey, today)

    if journey.reach("the repeat radios (\"Repeat Off\")", "Tab", ["Repeat Off"]):
        journey.heard("entering the repeat radios speaks \"Repeat Settings\"", r"Repeat Settings")
        journey.heard("\"Repeat Off\" as a radio button", r"Repeat Off", r"radio button")

        journey.keys("Down")
        journey.heard("Down: \"Repeat every\" as a radio button", r"Repeat every", r"radio button")
        journey.keys("Down")
        journey.heard("Down: \"Repeat by Day of Month\"", r"Repeat by Day of Month",
                      r"radio button")
        # The end conditions' number and date come next in tab order, then the day of the month.
        journey.reach("\"Day of Month\"", "Tab", ["Day of Month"])
        journey.heard("\"Day of Month\" as a spin button with a value", r"Day of Month",
                      r"spin button", r"\b\d+\b")
        journey.reach("\"Repeat by Day of Month\" again", "shift+Tab", ["Repeat by Day of Month"])
        journey.keys("Down")
        journey.heard("Down: \"Repeat by Weekday\"", r"Repeat by Weekday", r"radio button")
        journey.reach("the weekdays (\"Sun\")", "Tab", ["Sun"])
        journey.heard("entering the weekdays speaks \"Day of the Week\"", r"Day of the Week")
        journey.heard("\"Sun\" as a check box", r"\bSun\b", r"check box")
        journey.reach("the checked radio again", "shift+Tab", ["Repeat by Weekday"])
        journey.heard("going back into the radios speaks \"Repeat Settings\" again",
                      r"Repeat Settings")
        journey.keys("Up", "Up")
        journey.heard("Up Up: \"Repeat every\" again", r"Repeat every", r"radio button")

        journey.reach("the interval (\"Days\")", "Tab", ["Days"])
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

        reached = journey.reach("the end conditions", "Tab", END_RADIOS)
        if reached:
            journey.heard("entering the end conditions speaks \"Repeat End Conditions\"",
                          r"Repeat End Conditions")
            if reached != "Repeat N Times":
                journey.focus_to("Down", ["Repeat N Times"], tries=2)
            journey.heard("\"Repeat N Times\" as a radio button", r"Repeat N Times",
                          r"radio button")
            journey.keys("Down")
            journey.heard("Down: \"Repeat Until Date\"", r"Repeat Until Date", r"radio button")
            if journey.reach("\"Until Date\"", "Tab", ["Until Date"], tries=30):
                until_date_steps(journey, today)
                # Escape takes the drop-down's day back and speaks the picker again.
                journey.keys("F4")
                journey.heard("F4 opens the drop-down again", r"Until Date")
                journey.keys("Right")
                journey.keys("Escape")
                journey.heard("Escape closes it and speaks the picker again", r"Until Date",
                              r"spin button")
            journey.focus_to("Tab", END_RADIOS)
            journey.focus_to("Up", ["Repeat N Times"], tries=2)
            journey.heard("Up: \"Repeat N Times\" again", r"Repeat N Times", r"radio button")

        if journey.reach("\"Count\"", "Tab", ["Count"]):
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
    reached = journey.reach("\"Set Today\"", "Tab", ["Set Today"])
    if reached:
        journey.keys("space")
        reached = journey.reach("\"Set Alarm\"", "Tab", ["Set Alarm"])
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
        if alarms:
            logged = open(log).readline()
            journey.check(f"the log's lines carry the program's day {today:%m/%d/%Y} "
                          f"({logged.strip()})", f" {today:%m/%d/%Y} " in logged)


def preloads_faketime(pid):
    """Whether libfaketime is mapped into process `pid`."""
    with open(f"/proc/{pid}/maps") as maps:
        return "libfaketime" in maps.read()


def run(name, reader, focus):
    """One run, "full@DAY" or "calendar@DAY": the program started at DAY, the journey walked, the
    program ended. Returns the failures."""
    kind, _, day_name = name.partition("@")
    if kind not in ("full", "calendar") or not day_name:
        raise ValueError(f"not a run: {name} (full@DAY or calendar@DAY)")
    # Today is read before the program starts; a pinned day is the program's today.
    today = (datetime.date.today() if day_name == "today"
             else datetime.date.fromisoformat(day_name))
    work = os.path.join(scratch, "work", name.replace("@", "-"))
    os.makedirs(work)
    os.chdir(work)
    say(f"run {name}: the program starts on {spoken_day(today)}")
    focus.forget()
    start = reader.mark()
    program = subprocess.Popen([pinned_run, day_name, os.environ["WAKEMINDER_PROGRAM"]],
                               stdout=open(os.path.join(scratch, "program.out"), "a"),
                               stderr=subprocess.STDOUT)
    journey = Journey(name, reader, focus, start)
    try:
        window = atspi.wait_for("the dialog's window", lambda: subprocess.run(
            ["xdotool", "search", "--name", "CWakeminder Demo App"],
            capture_output=True, text=True).stdout.split())[0]
        atspi.wait_for("the program on the accessibility bus", atspi.application)
        # No window manager gives the new window the keyboard: do what one would.
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        pinned = day_name != "today"
        journey.check(f"the clock is pinned in the program {'alone' if pinned else 'nowhere'}",
                      preloads_faketime(program.pid) == pinned and
                      not any(preloads_faketime(pid) for pid in reader.pids()))

        journey.heard("the window's title", TITLE)
        journey.heard("\"Set Alarm\" as a push button", r"Set Alarm", r"push button")
        (full_run if kind == "full" else calendar_run)(journey, today)
    except Exception as error:  # reported with the transcript, after the program has ended
        journey.check(f"{type(error).__name__}: {error}", False, reader.lines(journey.since))
    finally:
        program.terminate()
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
    # The next run's program must not be mistaken for this one on the bus.
    if within(20, lambda: atspi.application() is None) is None:
        journey.check("the program left the accessibility bus", False)
    return journey.failures, reader.lines(start)


def main(runs):
    reader = None
    failures = ["the journeys did not run to their end"]
    heard = []  # (run, lines)
    try:
        reader = ScreenReader(scratch)
        focus = FocusWatch()
        say("Orca is up")
        failures = []
        for name in runs:
            started = time.monotonic()
            run_failures, lines = run(name, reader, focus)
            failures += run_failures
            heard.append((name, lines))
            say(f"run {name}: {len(run_failures)} failure(s), {time.monotonic() - started:.0f} s")
        ticks = [line for line in reader.lines() if re.fullmatch(r"\d\d:\d\d:\d\d\.?", line)]
        if ticks:
            failures.append("the ticking clock was spoken")
        say(f"{'FAILED' if ticks else 'ok'}: the ticking clock is never spoken"
            f"{f' (heard: {ticks})' if ticks else ''}")
    except Exception as error:  # reported with the transcript, after everything started is stopped
        failures.append(str(error))
        say(f"FAILED: {type(error).__name__}: {error}")
    finally:
        if reader is not None:
            reader.stop()

    if os.environ.get("WAKEMINDER_TRANSCRIPT"):
        with open(os.environ["WAKEMINDER_TRANSCRIPT"], "w") as f:
            for name, lines in heard:
                f.write(f"# {name}\n" + "".join(line + "\n" for line in lines))
    if failures:
        said = "\n".join(f"{name}:\n{transcript(lines)}" for name, lines in heard)
        say(f"{len(failures)} check(s) failed; all that Orca said, run by run:\n{said}")
        if reader is not None and os.path.exists(reader.log):
            kept = shutil.copy(reader.log,
                               tempfile.mkstemp(prefix="check-orca-debug.", suffix=".log")[1])
            say(f"Orca's whole debug log: {kept}")
        return 1
    say(f"Orca spoke every journey as expected ({len(runs)} runs)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
