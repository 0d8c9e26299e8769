#!/usr/bin/python3
"""key_words.py — key -> words on the accessibility bus: how long from a key the X server is given to
the game's words for it, as a screen reader receives them (AT-SPI's object:text-changed:insert).

  key_words.py GAME N    plays N keys (whole games on the sample data, one after another) in the X
                         server on DISPLAY, and prints "median_us p99_us first_us": the median and
                         99th percentile of every key but each game's first, and the median of those
                         first keys, timed apart: the first finds the game's process cold (the round's
                         screen drawn for the first time, the first key through the bridge), a
                         one-off of each game that would otherwise stand for the 99th percentile

It brings up what a desktop with a screen reader has: a session bus of its own, the accessibility bus on
it (at-spi-bus-launcher) with org.a11y.Status IsEnabled true, so that the game loads its bridge; it is
the screen reader's client itself (Atspi, through GObject introspection). Each key is sent with XTest
once the words of the one before have come; the clock starts as the key is sent. Every process it
starts is stopped at the end. Exit status 1, with a message, when any of it fails or takes too long.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xkeys import GAME_KEYS, XKeys, stop, start as start_quiet, until as until_fail  # noqa: E402

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data", "matrice.in")


def fail(message):
    print("key_words.py: " + message, file=sys.stderr)
    sys.exit(1)

def start(command, env, **options):
    return start_quiet(command, env, stdout=subprocess.PIPE, **options)


def until(what, seconds, check):
    until_fail(what, seconds, check, fail, 0.05)



def bring_up(work, env):
    """The session bus and the accessibility bus on it, enabled; the processes to stop."""
    config = os.path.join(work, "session.conf")
    with open(config, "w") as f:
        f.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:dir={work}</listen>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
""")
    bus = start(["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"], env)
    address = bus.stdout.readline().decode().strip()
    if not address:
        fail("the session bus did not start")
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    # The launcher keeps the setting in memory: the desktop's settings are not the benchmark's to change.
    launcher = start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], {**env, "GSETTINGS_BACKEND": "memory"})
    call = ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus"]
    until("the accessibility bus", 20,
          lambda: subprocess.run(call + ["org.a11y.Bus.GetAddress"], env=env, capture_output=True).returncode == 0)
    subprocess.run(call + ["org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                           "variant:boolean:true"], env=env, capture_output=True, check=True)
    return [launcher, bus]


def main():
    if len(sys.argv) != 3:
        fail("usage: key_words.py GAME N")
    game, wanted = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    work = tempfile.mkdtemp(prefix="pisica-key-words-")
    env = {k: v for k, v in os.environ.items() if k in ("PATH", "DISPLAY", "HOME")}
    env["XDG_RUNTIME_DIR"] = work
    processes = []
    try:
        processes = bring_up(work, env)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = env["DBUS_SESSION_BUS_ADDRESS"]
        keys = XKeys(fail)
        times, firsts = [], []  # a game's first key apart: it finds the game's process cold
        state = {"sent": None, "game": None, "key": 0, "opened": False}

        def next_key():
            if state["key"] >= len(GAME_KEYS):
                return
            state["sent"] = time.monotonic()
            keys.press(GAME_KEYS[state["key"]])
            state["key"] += 1

        def new_game():
            state.update(sent=None, key=0, opened=False)
            state["game"] = start([game, DATA], env, cwd=work)

        def on_insert(event):
            try:
                if event.source.get_application().get_name() != "pisica":
                    return
            except GLib.Error:
                return
            if state["sent"] is not None:
                (firsts if state["key"] == 1 else times).append(time.monotonic() - state["sent"])
                state["sent"] = None
            elif not state["opened"]:
                state["opened"] = True  # the intro: the window has the focus, the keys can come
            if len(times) >= wanted:
                Atspi.event_quit()
                return
            # The words of the last key but one: the pause's, the final score's. The last one ends the game.
            if state["key"] == len(GAME_KEYS) - 1:
                keys.press(GAME_KEYS[-1])
                state["game"].wait(10)
                new_game()
                return
            GLib.timeout_add(20, lambda: next_key() and False)

        listener = Atspi.EventListener.new(on_insert)
        listener.register("object:text-changed:insert")
        GLib.timeout_add_seconds(max(60, wanted // 5), lambda: (Atspi.event_quit(), False)[1])
        new_game()
        Atspi.event_main()
        if len(times) < wanted:
            fail(f"{len(times)} of {wanted} keys' words came")
        times.sort()
        firsts.sort()
        median = times[len(times) // 2]
        p99 = times[min(len(times) - 1, (len(times) * 99 + 99) // 100 - 1)]
        print(round(median * 1e6), round(p99 * 1e6), round(firsts[len(firsts) // 2] * 1e6))
    finally:
        for p in ([state["game"]] if "state" in locals() and state["game"] else []) + processes:
            stop(p)
        shutil.rmtree(work, ignore_errors=True)


main()
