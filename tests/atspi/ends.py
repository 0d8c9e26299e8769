#!/usr/bin/python3
"""ends.py — the game's screen reader bridge from its start to its end: loaded once accessibility turns
on while the game plays, and the game ending, each way it can, while the bridge serves a client that
reads its text all the time and listens to its keys; then a program that closes its window and opens it
again.

  ends.py GAME REOPEN DATA

On a desktop of its own (an Xvfb, a session bus, the accessibility bus on it), a game started first
without the accessibility bus, then with it but org.a11y.Status IsEnabled false, must be read from its
intro on once the bus has come and IsEnabled turns true. Then, IsEnabled true, the test is the screen
reader's client itself (Atspi, through GObject introspection): it reads the screen's text, lines and
extents without a pause, and takes every key synchronously, as a screen reader does, while the keys
come. The ways: the final score's key, a row out of range, the intro's "no" (closegraph, then main
returns), and Alt+F4 (the window closed, the program ending at once). Each must end with status 0 and
nothing on standard error from a sanitizer (the game built with the asan preset finds what outlives
what). REOPEN's first window must turn defunct, with its state-change, and its second one show with its
own words.

Exit status 0 when all passed, 1 with a message when not, 77 when a program it needs is missing. Every
process it starts is stopped at the end.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
PROGRAMS = ["Xvfb", "xdotool", "dbus-daemon", "dbus-send"]
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# The intro's question, then the keys that end the game, each way (the sample's whole game: "1", five
# rounds of four guesses and the pause's key, then the final score's key).
ENDS = [
    ("the final score's key", ["1"] + list("112233121" * 5) + ["1"]),
    ("a row out of range", ["1", "9", "9"]),
    ("no game: closegraph, then main returns", ["0"]),
    ("the window closed (Alt+F4)", ["alt+F4"]),
]
SANITIZER = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "WARNING: ThreadSanitizer")


def say(message):
    print("ends.py: " + message, flush=True)


def fail(message):
    say("FAIL: " + message)
    sys.exit(1)


for program in PROGRAMS:
    if not shutil.which(program):
        say(f"SKIPPED: no {program} here (bash scripts/deps.sh bench installs it)")
        sys.exit(SKIP)
if not os.access(LAUNCHER, os.X_OK):
    say("SKIPPED: no at-spi-bus-launcher here (bash scripts/deps.sh bench installs at-spi2-core)")
    sys.exit(SKIP)
try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib  # noqa: E402
except (ImportError, ValueError):
    say("SKIPPED: no Atspi for Python here (bash scripts/deps.sh bench installs python3-gi gir1.2-atspi-2.0)")
    sys.exit(SKIP)


class Desktop:
    """The X server, the session bus and the accessibility bus, all of the test's own."""

    def __init__(self, work):
        self.work = work
        self.processes = []
        self.env = {k: v for k, v in os.environ.items() if k in ("PATH", "HOME", "LANG")}
        self.env["XDG_RUNTIME_DIR"] = work
        x = self.start(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"], self.env)
        display = x.stdout.readline().decode().strip()
        if not display:
            fail("the X server did not start")
        self.env["DISPLAY"] = ":" + display
        config = os.path.join(work, "session.conf")
        with open(config, "w") as f:
            f.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:dir={work}</listen>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
""")
        bus = self.start(["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"], self.env)
        address = bus.stdout.readline().decode().strip()
        if not address:
            fail("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["DISPLAY"] = self.env["DISPLAY"]
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address

    def start_accessibility(self):
        """The accessibility bus on the session bus, accessibility off."""
        # The launcher keeps the setting in memory: the desktop's settings are not the test's to change.
        self.start([LAUNCHER, "--launch-immediately"], {**self.env, "GSETTINGS_BACKEND": "memory"})
        until("the accessibility bus", 20, lambda: self.a11y_bus("org.a11y.Bus.GetAddress"))

    def a11y_bus(self, *call):
        command = ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus", *call]
        return subprocess.run(command, env=self.env, capture_output=True).returncode == 0

    def accessibility(self, on):
        """org.a11y.Status IsEnabled, as a desktop sets it."""
        value = "variant:boolean:" + ("true" if on else "false")
        if not self.a11y_bus("org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled", value):
            fail("IsEnabled could not be set")

    def start(self, command, env, **options):
        p = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, **options)
        self.processes.append(p)
        return p

    def stop(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def until(what, seconds, check):
    end = time.monotonic() + seconds
    while not check():
        if time.monotonic() > end:
            fail(what + ": not within %d s" % seconds)
        pump(0.02)


def pump(seconds):
    """Atspi's events and answers, for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.002)


def guarded(f, default=None):
    try:
        return f()
    except GLib.Error:
        return default


def window_of(pid):
    """The frame and screen of process PID's application on the desktop, or (None, None)."""
    desktop = Atspi.get_desktop(0)
    for i in range(guarded(desktop.get_child_count, 0)):
        app = guarded(lambda: desktop.get_child_at_index(i))
        if app and guarded(app.get_process_id) == pid and guarded(app.get_child_count, 0) > 0:
            frame = guarded(lambda: app.get_child_at_index(0))
            screen = frame and guarded(lambda: frame.get_child_at_index(0))
            if screen:
                return frame, screen
    return None, None


def wait_window(what, pid, words):
    """The frame and screen of process PID's window once its screen holds WORDS."""
    found = [None, None]

    def there():
        found[:] = window_of(pid)
        return found[1] is not None and words in text_of(found[1])

    until(what, 30, there)
    return found


def text_of(screen):
    return guarded(lambda: screen.get_text(0, -1), "")


class Reader:
    """What a screen reader does meanwhile: every key, synchronously, and the text read over and over."""

    def __init__(self):
        self.keys = 0
        self.defunct = []  # the roles of the objects that turned defunct
        self.listener = Atspi.DeviceListener.new(self.key)
        kinds = (1 << Atspi.EventType.KEY_PRESSED_EVENT) | (1 << Atspi.EventType.KEY_RELEASED_EVENT)
        Atspi.register_keystroke_listener(self.listener, None, 0, kinds, Atspi.KeyListenerSyncType.SYNCHRONOUS)
        self.events = Atspi.EventListener.new(self.state_changed)
        self.events.register("object:state-changed:defunct")

    def key(self, event):
        self.keys += 1
        return False  # the game's key all the same

    def state_changed(self, event):
        if event.detail1 == 1:
            self.defunct.append(guarded(event.source.get_role_name, "?"))

    @staticmethod
    def read(screen):
        """One round of a screen reader's reading (GLib.Error once the application is gone)."""
        screen.get_text(0, -1)
        n = screen.get_character_count()
        screen.get_string_at_offset(n, Atspi.TextGranularity.LINE)
        screen.get_string_at_offset(max(n - 2, 0), Atspi.TextGranularity.WORD)
        screen.get_character_extents(max(n - 2, 0), Atspi.CoordType.SCREEN)
        screen.get_offset_at_point(5, 5, Atspi.CoordType.WINDOW)
        screen.get_state_set()


def focus(desktop, pid):
    """The keyboard to process PID's window."""
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid), "windowfocus", "--sync"],
                   env=desktop.env, capture_output=True, timeout=20)


def launch(desktop, command):
    """COMMAND started on the desktop, with the sanitizers' settings; its standard error goes to a file."""
    err = open(os.path.join(desktop.work, "err-%d.txt" % len(desktop.processes)), "w+")
    env = {**desktop.env, "ASAN_OPTIONS": "detect_leaks=1", "UBSAN_OPTIONS": "print_stacktrace=1"}
    p = subprocess.Popen(command, env=env, cwd=desktop.work, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=err)
    p.err = err
    desktop.processes.append(p)
    return p


def ended_well(name, p, within=20):
    """P ends within WITHIN seconds, with status 0 and no sanitizer report."""
    try:
        p.wait(within)
    except subprocess.TimeoutExpired:
        fail(f"{name}: the program did not end")
    p.err.seek(0)
    errors = p.err.read()
    if any(s in errors for s in SANITIZER):
        fail(f"{name}: the sanitizer found\n{errors}")
    if p.returncode != 0:
        fail(f"{name}: the program ended with {p.returncode}\n{errors}")


def turned_on(desktop, data, name, start_bus):
    """A game started with accessibility off is read once it turns on: its intro whole. START_BUS: the
    accessibility bus itself starts after the game's window."""
    game = launch(desktop, [desktop.game, data])
    focus(desktop, game.pid)
    if start_bus:
        desktop.start_accessibility()
    else:
        pump(1)
        if window_of(game.pid)[1] is not None:
            fail(f"{name}: the game is on the accessibility bus while accessibility is off")
    desktop.accessibility(True)
    found = [None, None]

    def read():
        if game.poll() is not None:
            fail(f"{name}: the game ended with {game.returncode}")
        found[:] = window_of(game.pid)
        return found[1] is not None and "Nu: apasă 0." in text_of(found[1])  # the intro whole, as heard

    until(f"{name}: the intro on the accessibility bus", 30, read)
    subprocess.run(["xdotool", "key", "0"], env=desktop.env, timeout=20)
    ended_well(name, game)
    say(f"{name}: read from the intro on")


def play(desktop, reader, command, keys, name):
    """Runs COMMAND, reads while KEYS are typed into its window, until it ends well."""
    game = launch(desktop, command)
    screen = [None]

    def serving():
        if game.poll() is not None:
            fail(f"{name}: the program ended with {game.returncode} before its screen was read")
        screen[0] = window_of(game.pid)[1]
        return screen[0] is not None and text_of(screen[0]) != ""

    until(f"{name}: the window's words on the accessibility bus", 30, serving)
    focus(desktop, game.pid)
    typing = subprocess.Popen(["xdotool", "key", "--delay", "40"] + keys, env=desktop.env)
    reads = 0
    end = time.monotonic() + 60
    while game.poll() is None and time.monotonic() < end:
        try:
            Reader.read(screen[0])
            reads += 1
        except GLib.Error:
            pass
        pump(0.001)
    typing.wait()
    ended_well(name, game)
    say(f"{name}: status 0, {reads} readings, {reader.keys} keys heard by the reader")


def main():
    if len(sys.argv) != 4:
        fail("usage: ends.py GAME REOPEN DATA")
    game, reopen, data = (os.path.abspath(a) for a in sys.argv[1:])
    work = tempfile.mkdtemp(prefix="pisica-ends-")
    desktop = None
    try:
        desktop = Desktop(work)
        desktop.game = game
        # Accessibility turned on while the game plays: first the accessibility bus itself comes after
        # the window, then only its setting.
        turned_on(desktop, data, "the accessibility bus started after the window", True)
        desktop.accessibility(False)
        turned_on(desktop, data, "accessibility turned on after the window", False)
        reader = Reader()
        for name, keys in ENDS:
            play(desktop, reader, [game, data], keys, name)

        # The window closed, then opened anew: the first one's frame and screen defunct, the second
        # one's there with its words.
        program = launch(desktop, [reopen])
        wait_window("the first window", program.pid, "prima")
        reader.defunct.clear()
        focus(desktop, program.pid)
        subprocess.run(["xdotool", "key", "x"], env=desktop.env, timeout=20)
        second = wait_window("the second window", program.pid, "a doua")
        until("the first window's frame and screen defunct", 10,
              lambda: {"frame", "terminal"} <= set(reader.defunct))
        if not guarded(lambda: second[0].get_state_set().contains(Atspi.StateType.SHOWING), False):
            fail("the second window's frame is not showing")
        if "prima" in text_of(second[1]):
            fail("the second window's screen holds the first one's words: " + repr(text_of(second[1])))
        focus(desktop, program.pid)
        subprocess.run(["xdotool", "key", "y"], env=desktop.env, timeout=20)
        ended_well("the program that opened its window twice", program)
        say("the window closed and opened again: the first defunct, the second showing its own words")
    finally:
        if desktop:
            desktop.stop()
        shutil.rmtree(work, ignore_errors=True)
    say("all passed")


main()
