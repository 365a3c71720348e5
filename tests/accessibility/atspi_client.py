"""What the screen-reader tests share: a client of the accessibility bus, as a
screen reader is one, that starts the test program (screen_reader_subject),
drives it through its commands and records every event the program sends.

The listeners are registered before the program starts, so that Qt's bridge
knows at its start which events are listened to. Waits are on conditions (an
event, an answer of the program) with time-outs; the GLib main loop that
delivers the events turns in between. Run under scripts/accessibility-session.
"""

import queue
import subprocess
import threading
import time

import pyatspi
from gi.repository import Atspi, GLib

EVENTS = (
    "focus:",
    "object:state-changed:focused",
    "object:state-changed:showing",
    "object:property-change:accessible-name",
    "object:text-changed",
    "object:children-changed",
)

TIME_OUT = 10  # seconds, for any one wait


class Failure(Exception):
    pass


class Event:
    def __init__(self, event):
        self.type = event.type
        self.source = event.source
        self.detail1 = event.detail1
        self.detail2 = event.detail2
        self.data = event.any_data
        try:
            self.role = event.source.getRole()
            self.name = event.source.name
        except GLib.GError:
            self.role = None
            self.name = None

    def __repr__(self):
        return "%s on %s %r (%s, %s)" % (self.type, self.role, self.name, self.detail1,
                                         self.detail2)


def is_focus_event(event):
    return event.type.startswith("focus:") or (
        event.type == "object:state-changed:focused" and event.detail1 == 1)


def children(accessible):
    return list(accessible)


def same(a, b):
    return a is not None and b is not None and a.path == b.path


class Session:
    """The test program, started and looked at through the accessibility bus."""

    def __init__(self, subject):
        self.events = []
        pyatspi.Registry.registerEventListener(lambda e: self.events.append(Event(e)), *EVENTS)
        self.program = subprocess.Popen([subject], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, bufsize=1)
        self.lines = queue.Queue()
        self.said = []
        threading.Thread(target=self._read_lines, daemon=True).start()
        self.wait_until(lambda: "ready" in self._heard(), "the program to start")
        self.app = None
        self.wait_until(self._found_app, "the program on the accessibility bus")
        # Every answer fresh from the program, none from the client's cache.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.marks = 0

    def _read_lines(self):
        for line in self.program.stdout:
            self.lines.put(line.rstrip("\n"))

    def _heard(self):
        while not self.lines.empty():
            self.said.append(self.lines.get())
        return self.said

    def _found_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.program.pid:
                self.app = app
        return self.app is not None

    def wait_until(self, condition, what):
        """Turns the main loop until `condition()` holds, for TIME_OUT seconds."""
        deadline = time.monotonic() + TIME_OUT
        context = GLib.MainContext.default()
        wake = GLib.timeout_add(10, lambda: True)  # to look at the clock and the program
        try:
            while not condition():
                if time.monotonic() > deadline:
                    raise Failure("timed out waiting for " + what)
                if self.program.poll() is not None:
                    raise Failure("the program ended (%s) while waiting for %s"
                                  % (self.program.returncode, what))
                context.iteration(True)
        finally:
            GLib.source_remove(wake)

    def command(self, line):
        """Sends a command and waits until the program has carried it out."""
        self.program.stdin.write(line + "\n")
        self.program.stdin.flush()
        done = "ok " + line.split(" ")[0]
        self.wait_until(lambda: done in self._heard(), "the program to answer " + line)
        self.said.remove(done)

    def heard(self, line):
        """Waits until the program has said `line`."""
        self.wait_until(lambda: line in self._heard(), "the program to say " + line)

    def settle(self):
        """Waits until every event sent so far has arrived: the program renames
        its main window, and that event comes after all the ones sent before."""
        self.marks += 1
        mark = "mark %d" % self.marks
        self.command(mark)
        self.wait_until(lambda: any(e.type == "object:property-change:accessible-name"
                                    and e.name == mark for e in self.events),
                        "the events up to " + mark)

    def notification(self, name_start=""):
        """The shown notification whose name starts with `name_start`."""
        found = []

        def look():
            found[:] = [w for w in self.app
                        if w.getRole() == pyatspi.ROLE_NOTIFICATION
                        and w.name.startswith(name_start)
                        and w.getState().contains(pyatspi.STATE_SHOWING)]
            return len(found) == 1
        self.wait_until(look, "a notification named %r..." % name_start)
        return found[0]

    def everything(self):
        """Every object of the program."""
        objects = []
        pending = [self.app]
        while pending:
            accessible = pending.pop()
            objects.append(accessible)
            pending.extend(c for c in children(accessible) if c is not None)
        return objects

    def focused(self):
        return [o for o in self.everything() if o.getState().contains(pyatspi.STATE_FOCUSED)]

    def key(self, keys):
        """Types `keys` as the keyboard does (xdotool), into the focused window."""
        subprocess.run(["xdotool", "key", keys], check=True)

    def close(self):
        if self.program.poll() is None:
            self.program.stdin.write("quit\n")
            self.program.stdin.flush()
            try:
                self.program.wait(TIME_OUT)
            except subprocess.TimeoutExpired:
                self.program.kill()
                raise Failure("the program did not end when asked")
        if self.program.returncode != 0:
            raise Failure("the program ended with status %d" % self.program.returncode)
