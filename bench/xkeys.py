"""xkeys.py — what the benchmarks that play the game's real window share: the sample game's keys, keys
typed into the X server through XTest as a keyboard gives them, and their processes started, waited on
and stopped."""
import ctypes
import signal
import subprocess
import time

# A whole game on the sample: "1" to play, five rounds of four guesses (row, column) and the pause's
# key, then the key that closes the final score.
GAME_KEYS = "1" + "112233121" * 5 + "1"


class XKeys:
    """Keys into the X server on DISPLAY through XTest; `fail` says why there is none."""

    def __init__(self, fail):
        self.x = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            fail("no X server on DISPLAY")

    def press(self, character):
        code = self.x.XKeysymToKeycode(self.display, ord(character))
        self.xtst.XTestFakeKeyEvent(self.display, code, True, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, False, 0)
        self.x.XFlush(self.display)


def stop(process):
    """SIGTERM, and a kill after five seconds."""
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()


def start(command, env, stdout=subprocess.DEVNULL, **options):
    """A process with no input and no error output."""
    return subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.DEVNULL,
                            **options)


def until(what, seconds, check, fail, step=0.05):
    """Polls `check` every `step` seconds; `fail` says what did not come within `seconds`."""
    end = time.monotonic() + seconds
    while not check():
        if time.monotonic() > end:
            fail(what + ": not within %d s" % seconds)
        time.sleep(step)
