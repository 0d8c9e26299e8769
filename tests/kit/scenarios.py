#!/usr/bin/env python3
"""scenarios.py — tests/scenarios.json as the shell kit reads it: plain lines, fields separated by tabs.

  scenarios.py kit           what every test takes from it: "window TITLE WIDTH HEIGHT"; "key NAME BYTES"
                             for each named key, its bytes in PISICA_KEYS' language (\\xNN, \\\\);
                             "sequence NAME KEY..." for each sequence
  scenarios.py on RUNNER     the scenarios that RUNNER plays, one a line
  scenarios.py plan NAME     the scenario's settings, "args ARG...", "data_at PATH", "data_form FORM",
                             "screen WxHxD", "weston_layout LAYOUT" (each only when it has it), then the
                             steps of each of its games:
                               game NAME        a game starts: the program, its window, the intro. NAME is
                                                the scenario's when it has one game, else the label of the
                                                game's last picture
                               keys KEY...      these keys are typed at once
                               shows LABEL      the window shows the picture for all keys so far
                               crosscheck       the last picture once more, through ImageMagick
                               close            the window is closed there
                               ends             the last keys ended the game
                               call WORD...     the runner's own function WORD, with its arguments
Exit status 2, with a message, for a name that is not there or a field it does not know.
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
STEP_FIELDS = {"keys", "each", "shows", "crosscheck", "close", "ends", "call"}
SETTINGS = ["args", "data_at", "data_form", "screen", "weston_layout"]
FIELDS = {"about", "runners", "steps", "games", *SETTINGS}
RUNNERS = {"none", "languages", "openbox", "weston", "wine", "wine.zip", "package", "package.open_with"}


def fail(message):
    print("scenarios.py: " + message, file=sys.stderr)
    sys.exit(2)


def load():
    """The file, each scenario's fields and runners checked: a misspelt one would quietly drop a test."""
    with open(os.path.join(HERE, "..", "scenarios.json"), encoding="utf-8") as f:
        data = json.load(f)
    for name, s in data["scenarios"].items():
        unknown = (set(s) - FIELDS) | (set(s.get("runners", [])) - RUNNERS)
        if unknown:
            fail(f"scenario '{name}': unknown field or runner {sorted(unknown)}")
    return data


def scenario(data, name):
    try:
        return data["scenarios"][name]
    except KeyError:
        fail(f"no scenario '{name}' in tests/scenarios.json")


def games(s):
    return s["games"] if "games" in s else [s["steps"]]


def keys_of(data, keys):
    """A step's keys: a list of names, or a sequence's name, whole or sliced as in Python: game[:9]."""
    if isinstance(keys, list):
        return keys
    m = re.fullmatch(r"(\w+)(?:\[(-?\d*):(-?\d*)\])?", keys)
    if not m or m.group(1) not in data["sequences"]:
        fail(f"no sequence '{keys}'")
    whole = data["sequences"][m.group(1)]["keys"]
    if m.group(2) is None:
        return whole
    bound = lambda b: int(b) if b else None
    return whole[bound(m.group(2)):bound(m.group(3))]


def plan(data, steps):
    out, typed, label = [], 0, "intro"
    for step in steps:
        unknown = set(step) - STEP_FIELDS
        if unknown:
            fail(f"unknown step field {sorted(unknown)} in {step}")
        keys = keys_of(data, step.get("keys", []))
        if step.get("each"):
            for k in keys:
                typed += 1
                label = f"key{typed:02d}-{k}"
                out += ["keys\t" + k, "shows\t" + label]
        elif keys:
            typed += len(keys)
            out.append("keys\t" + "\t".join(keys))
        if "shows" in step:
            label = step["shows"]
            out.append("shows\t" + label)
        if step.get("crosscheck"):
            out.append("crosscheck")
        if "call" in step:
            out.append("call\t" + "\t".join(step["call"]))
        if step.get("close"):
            out.append("close")
        if step.get("ends"):
            out.append("ends")
    return out, label


def script(byte_values):
    return "".join("\\\\" if b == 92 else chr(b) if 32 <= b < 127 else f"\\x{b:02x}" for b in byte_values)


def main(argv):
    data = load()
    if argv == ["kit"]:
        w = data["window"]
        print(f"window\t{w['title']}\t{w['width']}\t{w['height']}")
        for name, key in data["keys"]["named"].items():
            print(f"key\t{name}\t{script(key['bytes'])}")
        for name, sequence in data["sequences"].items():
            print("\t".join(["sequence", name, *sequence["keys"]]))
    elif argv[:1] == ["on"] and len(argv) == 2:
        for name, s in data["scenarios"].items():
            if argv[1] in s["runners"]:
                print(name)
    elif argv[:1] == ["plan"] and len(argv) == 2:
        s = scenario(data, argv[1])
        for setting in SETTINGS:
            if setting in s:
                value = s[setting]
                print("\t".join([setting, *(value if isinstance(value, list) else [value])]))
        g = games(s)
        for steps in g:
            steps, label = plan(data, steps)
            print("game\t" + (argv[1] if len(g) == 1 else label))
            print("\n".join(steps))
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main(sys.argv[1:])
