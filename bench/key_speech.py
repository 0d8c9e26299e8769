#!/usr/bin/python3
"""key_speech.py — key -> words on speech-dispatcher's socket, and the game waiting with its voice on.

  key_speech.py GAME N IDLE   plays N keys (whole games with --voice on the sample data, one after
                              another) in the X server on DISPLAY, and prints
                              "median_us p99_us first_us ticks": the median and 99th percentile, over
                              every key but each game's first, of the time from a key the X server is
                              given to the first of its words on speech-dispatcher's socket; the median of
                              those first keys, timed apart (they find the game's process cold); and the
                              CPU ticks the game used in IDLE seconds of a wait with the voice on, once
                              everything it had to say was said

It brings up speech-dispatcher of its own (a runtime folder, a unix socket, the generic output module
running a script that only notes each message in a file: no sound card). The game speaks to it through a
relay of this script's, on the socket the game is given: the relay notes when the text of each SPEAK
arrives from the game, and passes every byte on both ways. Each key is sent with XTest once the words
of the one before have all come (nothing more for 50 ms); the clock starts as the key is sent. Every
process it starts is stopped at the end. Exit status 1, with a message, when any of it fails or takes
too long.
"""
import os
import selectors
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xkeys import GAME_KEYS, XKeys, stop, start as start_quiet, until as until_fail  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data", "matrice.in")
QUIET = 0.05  # seconds without a new message: the key's words have all come


def fail(message):
    print("key_speech.py: " + message, file=sys.stderr)
    sys.exit(1)

def start(command, env, **options):
    return start_quiet(command, env, stdout=subprocess.DEVNULL, **options)


def until(what, seconds, check):
    until_fail(what, seconds, check, fail, 0.002)



class Relay(threading.Thread):
    """The game's socket: each connection passed on to speech-dispatcher's, the time of each SPEAK's
    text noted (self.said: a list of (monotonic time, text))."""

    def __init__(self, path, daemon_path):
        super().__init__(daemon=True)
        self.daemon_path = daemon_path
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(path)
        self.listener.listen()
        self.lock = threading.Lock()
        self.said = []

    def run(self):
        sel = selectors.DefaultSelector()
        sel.register(self.listener, selectors.EVENT_READ)
        pairs = {}  # socket -> (its other end, whether it is the game's, what it has sent since a line end)
        while True:
            for key, _ in sel.select():
                s = key.fileobj
                if s is self.listener:
                    game, _ = self.listener.accept()
                    daemon = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                    daemon.connect(self.daemon_path)
                    pairs[game] = [daemon, True, b"", False]
                    pairs[daemon] = [game, False, b"", False]
                    sel.register(game, selectors.EVENT_READ)
                    sel.register(daemon, selectors.EVENT_READ)
                    continue
                if s not in pairs:  # closed with its other end, in this same round
                    continue
                try:
                    data = s.recv(65536)
                except OSError:  # the game ended without a word (reset)
                    data = b""
                now = time.monotonic()
                other, from_game = pairs[s][0], pairs[s][1]
                if data:
                    if from_game:
                        self.note(pairs[s], data, now)
                    try:
                        other.sendall(data)
                        continue
                    except OSError:
                        pass
                # One end went: the other goes with it.
                for end in (s, other):
                    sel.unregister(end)
                    end.close()
                    pairs.pop(end, None)

    def note(self, state, data, now):
        # SSIP: "SPEAK", then the text's lines up to a line ".".
        state[2] += data
        *lines, state[2] = state[2].split(b"\r\n")
        for line in lines:
            if state[3]:
                if line == b".":
                    state[3] = False
                else:
                    with self.lock:
                        self.said.append((now, line.decode("utf-8", "replace")))
            elif line.upper() == b"SPEAK":
                state[3] = True

    def count(self):
        with self.lock:
            return len(self.said)

    def since(self, n):
        with self.lock:
            return self.said[n:]


def bring_up(work, env):
    """speech-dispatcher on a socket of its own, its module noting each message in work/said."""
    conf = os.path.join(work, "speechd")
    os.makedirs(os.path.join(conf, "modules"))
    script = os.path.join(work, "note.sh")
    with open(script, "w") as f:
        f.write('#!/bin/sh\nprintf "%s\\n" "$1" >>"$0.said"\n')
    os.chmod(script, 0o755)
    with open(os.path.join(conf, "speechd.conf"), "w") as f:
        f.write('AddModule "note" "sd_generic" "note.conf"\nDefaultModule note\n'
                'AudioOutputMethod "alsa"\nAudioALSADevice "null"\nLogLevel 1\n')
    with open(os.path.join(conf, "modules", "note.conf"), "w") as f:
        f.write(f'GenericExecuteSynth "{script} \\\'$DATA\\\'"\nGenericMaxChunkLength 100000\n'
                'GenericDelimiters "."\nGenericLanguage "ro" "ro" "utf-8"\nAddVoice "ro" "MALE1" "ro"\n')
    path = os.path.join(work, "speechd.sock")
    daemon = start(["speech-dispatcher", "--run-single", "--config-dir", conf, "--communication-method",
                    "unix_socket", "--socket-path", path, "--pid-file", os.path.join(work, "speechd.pid"),
                    "--log-dir", work, "--timeout", "0"], env)
    until("speech-dispatcher", 20, lambda: os.path.exists(path) or daemon.poll() is not None)
    if daemon.poll() is not None:
        fail("speech-dispatcher did not start")
    # It answers once its modules are up.
    until("speech-dispatcher's answer", 20, lambda: answers(path))
    return daemon, path


def answers(path):
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.connect(path)
            s.sendall(b"QUIT\r\n")
            return s.recv(100).startswith(b"2")
    except OSError:
        return False


def ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def quiet(relay):
    """Waits until the game has said nothing new for QUIET seconds."""
    n, last = relay.count(), time.monotonic()
    while time.monotonic() - last < QUIET:
        time.sleep(0.002)
        if relay.count() != n:
            n, last = relay.count(), time.monotonic()


def main():
    if len(sys.argv) != 4:
        fail("usage: key_speech.py GAME N IDLE")
    game, wanted, idle = os.path.abspath(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
    work = tempfile.mkdtemp(prefix="pisica-key-speech-")
    env = {k: v for k, v in os.environ.items() if k in ("PATH", "DISPLAY", "HOME")}
    env["XDG_RUNTIME_DIR"] = work
    env["XDG_CACHE_HOME"] = work
    processes = []
    playing = None
    try:
        daemon, daemon_path = bring_up(work, env)
        processes.append(daemon)
        relay = Relay(os.path.join(work, "game.sock"), daemon_path)
        relay.start()
        game_env = {**env, "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(work, "game.sock"),
                    "SPEECHD_CMD": "/bin/false"}
        keys = XKeys(fail)
        times, firsts, idle_ticks = [], [], None
        while len(times) < wanted:
            playing = start([game, "--voice", DATA], game_env, cwd=work)
            # The voice on, and the intro: then the window has the focus, and the keys can come.
            until("the intro's words", 20, lambda: relay.count() > 0)
            quiet(relay)
            if idle_ticks is None:
                # The game's wait, its voice on, once the intro was said (the module's last message noted).
                until("the intro spoken", 20, lambda: os.path.exists(os.path.join(work, "note.sh.said")) and
                      sum(1 for _ in open(os.path.join(work, "note.sh.said"))) >= relay.count())
                before = ticks(playing.pid)
                time.sleep(idle)
                idle_ticks = ticks(playing.pid) - before
            for k, c in enumerate(GAME_KEYS[:-1]):
                n = relay.count()
                sent = time.monotonic()
                keys.press(c)
                until(f"the words of key {k + 1}", 10, lambda: relay.count() > n)
                (firsts if k == 0 else times).append(relay.since(n)[0][0] - sent)
                quiet(relay)
                if len(times) >= wanted:
                    break
            else:
                keys.press(GAME_KEYS[-1])
                playing.wait(10)
            stop(playing)
        times.sort()
        firsts.sort()
        median = times[len(times) // 2]
        p99 = times[min(len(times) - 1, (len(times) * 99 + 99) // 100 - 1)]
        print(round(median * 1e6), round(p99 * 1e6), round(firsts[len(firsts) // 2] * 1e6), idle_ticks)
    finally:
        for p in ([playing] if playing else []) + processes:
            stop(p)
        shutil.rmtree(work, ignore_errors=True)


main()
