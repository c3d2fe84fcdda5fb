"""The Orca screen reader, started for one check and heard through its debug log.

Orca runs with its settings in a scratch directory (no braille, no sounds, no key echo, so that
every spoken line comes from what the program reports), and speaks through a private
speech-dispatcher with its dummy output module, so nothing is heard and nothing is shared with a
desktop session. What Orca says is read back from the "SPEECH OUTPUT" lines of its debug log:

    reader = ScreenReader(scratch)          # starts speech-dispatcher and Orca, waits until ready
    mark = reader.mark()
    ... press keys ...
    said = reader.wait_until_said(mark, lambda lines: "Days 0 spin button." in lines)  # or None
    reader.stop()

Needs $DISPLAY, the session bus with the accessibility bus behind it, and the system Python.
"""
import json
import os
import re
import signal
import subprocess
import time

# A line of Orca's debug log with an utterance: the text, then the voice (a dict) when there is one.
SPEECH = re.compile(r" - SPEECH OUTPUT: '(.*)'(?: voice=\S+)? ?(?:\{.*\})?$")

# Orca's own settings, as its preferences dialog would store them: speech on, everything else
# that speaks or sounds without the program asking (key echo, tutorial hints, sounds) off.
ORCA_SETTINGS = {
    "enableSpeech": True,
    "enableKeyEcho": False,
    "enableEchoByCharacter": False,
    "enableEchoByWord": False,
    "enableTutorialMessages": False,
    "enableBraille": False,
    "enableBrailleMonitor": False,
    "enableSound": False,
    "presentToolTips": False,
    "speechServerFactory": "speechdispatcherfactory",
}

# Starts Orca as its own command does, without the check for other Orcas of this user (other
# sessions on this machine may run theirs) and without taking the process name "orca".
LAUNCHER = """
import sys
from orca import debug
debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)
from orca import orca
manager = orca.getSettingsManager()
manager.activate(sys.argv[2], {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
"""


def _stop(process, seconds=10):
    """Ends `process` with SIGTERM, then SIGKILL if it has not ended within `seconds`."""
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class ScreenReader:
    """Orca and its speech-dispatcher, both started by the constructor and ended by stop()."""

    def __init__(self, scratch, ready_seconds=60):
        """Both write what they print to `scratch`/screen-reader.out."""
        self.scratch = scratch
        self.log = os.path.join(scratch, "orca-debug.log")
        self._lines = []
        self._offset = 0
        self._processes = []
        prefs = os.path.join(scratch, "orca-prefs")
        speechd = os.path.join(scratch, "speech-dispatcher")
        os.makedirs(prefs, exist_ok=True)
        os.makedirs(speechd, exist_ok=True)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            profile = dict(ORCA_SETTINGS, profile=["Default", "default"])
            json.dump({"general": dict(ORCA_SETTINGS, startingProfile=["Default", "default"],
                                       activeProfile=["Default", "default"]),
                       "profiles": {"default": profile},
                       "pronunciations": {}, "keybindings": {}}, f, indent=2)
        with open(os.path.join(speechd, "speechd.conf"), "w") as f:
            f.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n'
                    'AudioOutputMethod "libao"\n')
        # libao's null driver: the dummy module's sound goes nowhere, with or without a device.
        with open(os.path.join(os.environ["HOME"], ".libao"), "w") as f:
            f.write("default_driver=null\n")
        socket = os.path.join(speechd, "speechd.sock")
        os.environ["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"
        chatter = open(os.path.join(scratch, "screen-reader.out"), "w")
        try:
            self._processes.append(("speech-dispatcher", subprocess.Popen(
                ["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", speechd,
                 "--socket-path", socket, "--pid-file", os.path.join(speechd, "pid"),
                 "--log-dir", speechd, "--log-level", "2"],
                stdout=chatter, stderr=subprocess.STDOUT)))
            self._wait_until(lambda: os.path.exists(socket), ready_seconds,
                             "speech-dispatcher's socket")
            self._processes.append(("Orca", subprocess.Popen(
                ["/usr/bin/python3", "-c", LAUNCHER, self.log, prefs],
                stdout=chatter, stderr=subprocess.STDOUT)))
            self._wait_until(lambda: "Screen reader on." in self.lines(), ready_seconds,
                             "Orca to say it is on")
        except BaseException:
            self.stop()
            raise

    def _wait_until(self, condition, seconds, what):
        deadline = time.monotonic() + seconds
        while not condition():
            for name, process in self._processes:
                if process.poll() is not None:
                    raise RuntimeError(f"{name} ended with {process.returncode} while waiting "
                                       f"for {what}")
            if time.monotonic() > deadline:
                raise RuntimeError(f"timed out after {seconds} s waiting for {what}")
            time.sleep(0.05)

    def _read(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                f.seek(self._offset)
                chunk = f.read()
        except FileNotFoundError:
            return
        # Only whole lines: the rest is read again once Orca has finished writing it.
        end = chunk.rfind("\n") + 1
        self._offset += len(chunk[:end].encode("utf-8", errors="replace"))
        for raw in chunk[:end].splitlines():
            match = SPEECH.search(raw)
            if match:
                self._lines.append(match.group(1))

    def lines(self, since=0):
        """Everything Orca has said so far, from utterance number `since` on."""
        self._read()
        return self._lines[since:]

    def mark(self):
        """The number of utterances so far: the `since` of what comes next."""
        return len(self.lines())

    def wait_until_said(self, since, matches, seconds=15):
        """Waits, for at most `seconds`, until what Orca has said from utterance number `since` on
        `matches` (a predicate on that list of lines); returns the list, or None if it never did."""
        deadline = time.monotonic() + seconds
        while True:
            lines = self.lines(since)
            if matches(lines):
                return lines
            if time.monotonic() > deadline:
                return None
            time.sleep(0.05)

    def pids(self):
        """The process ids of speech-dispatcher and Orca while they run."""
        return [process.pid for _, process in self._processes]

    def stop(self):
        """Ends Orca, then speech-dispatcher (which ends its output module)."""
        for _, process in reversed(self._processes):
            _stop(process)
        self._processes = []


def transcript(lines):
    """The utterances as a numbered block for a report."""
    return "\n".join(f"{i:3}  {line}" for i, line in enumerate(lines)) or "  (nothing)"

