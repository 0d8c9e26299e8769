#!/usr/bin/env python3
"""heard_test.py — every text a listener hears, in every language, is one a person would say aloud.

What is heard: each catalog's heard forms (its entries of context "heard", every plural form), Romanian's
canvas texts as written (po/ro.po), the voice's own words (src/main.cpp's), and every word that
pisica-headless records for a listener over a whole game in each language (the screens, the panels' words,
the hints said as sentences, the score). None may hold:
  - a word of two or more capital letters (a voice spells it: "DA", "YES", "NEM", "ТАК");
  - three or more single letters in a row (a name spaced into letters: "R A D U");
  - an arrow "-->", or a size written digit, x, digit ("3x3").
Then espeak-ng, the voice that speech-dispatcher and Orca speak with, reads every Romanian heard text
(-x: its phonemes, printed; no sound), and no word of it may be spelled out letter by letter: in its trace
(-X) a spelled word is two or more letters in a row each looked up as a letter's name.

usage: heard_test.py PISICA_HEADLESS SOURCE_DIR PYTHON_WITH_POLIB
Exit status 0, 1 with each offending text and where it comes from, 77 when espeak-ng is missing (after
the text checks passed; a failure under PISICA_NO_SKIP, as tests/kit/skip.sh has it).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

import polib

# The whole game on the sample boards: the four right places of each round where it has four.
WHOLE_GAME = "1" "12212332p" "11121323p" "22233233p" "11233312p" "12313312p" "q"
# The game's words of the voice (src/main.cpp), by their msgids.
VOICE = ["Vocea e pornita", "Vocea e oprita", "Un cititor de ecran ruleaza si el: F2 opreste vocea jocului",
         "Vocea nu poate vorbi: %s"]
NO_VOICE, NAME = "Nu am gasit nicio voce %s; vorbeste vocea implicita", "romaneasca"
CANVAS = {"src/game.cpp", "src/round.cpp"}

CAPITALS = re.compile(r"^[^\W\d_]{2,}$")
WORD = re.compile(r"[^\W_]+")
SIZE = re.compile(r"\d\s*[xX×]\s*\d")


def faults(text):
    """What a person would not say aloud in `text`: a list of reasons, empty when there is none."""
    found = []
    words = WORD.findall(text)
    found += [f'"{w}" in capitals' for w in words if CAPITALS.match(w) and w.isupper()]
    run = 0
    for w in words:
        run = run + 1 if len(w) == 1 and w.isalpha() else 0
        if run == 3:
            found.append("three single letters in a row")
    if "-->" in text:
        found.append('an arrow "-->"')
    if SIZE.search(text):
        found.append(f'"{SIZE.search(text).group(0)}"')
    return found


def catalog_texts(path):
    """(where, text) for every heard text a catalog gives."""
    code = os.path.splitext(os.path.basename(path))[0]
    texts = []
    po = polib.pofile(path)
    by_id = {e.msgid: e.msgstr for e in po if not e.obsolete and e.msgctxt is None}
    has_heard = {e.msgid for e in po if not e.obsolete and e.msgctxt == "heard"}
    for e in po:
        if e.obsolete:
            continue
        where = f"po/{code}.po:{e.linenum}"
        if e.msgctxt == "heard":
            forms = [e.msgstr_plural[k] for k in sorted(e.msgstr_plural)] if e.msgid_plural else [e.msgstr]
            texts += [(where, f.replace("%d", "20")) for f in forms]
        elif code == "ro" and {f for f, _ in e.occurrences} & CANVAS and e.msgid not in has_heard:
            # Heard as written, unless a heard form stands beside it.
            texts.append((where, e.msgstr))
    texts += [(f"po/{code}.po, the voice", by_id.get(m, m).replace("%s", "")) for m in VOICE]
    texts.append((f"po/{code}.po, the voice", by_id.get(NO_VOICE, NO_VOICE).replace("%s", by_id.get(NAME, NAME))))
    return code, texts


def game_texts(headless, code, data, work):
    """(where, text) for each word pisica-headless records over a whole game in the language `code`."""
    record = os.path.join(work, f"words.{code}")
    env = dict(os.environ, PISICA_KEYS=WHOLE_GAME, PISICA_WORDS=record)
    subprocess.run([headless, "--lang", code, data], env=env, cwd=work, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(record, encoding="utf-8") as f:
        return [(f"pisica-headless --lang {code}", line[2:]) for line in f.read().split("\n") if line.startswith("= ")]


def spelled(text):
    """The letters espeak-ng (Romanian) names one by one in `text`, as runs: ["k b"], or []."""
    trace = subprocess.run(["espeak-ng", "-q", "-X", "-v", "ro"], input=text, capture_output=True, text=True,
                           check=True).stdout
    runs, run = [], []
    for line in trace.split("\n"):
        letter = re.match(r"^Found: '([^\W\d_])' ", line)
        if letter:
            run.append(letter.group(1))
            continue
        if line.startswith(("Found:", "Translate")):
            if len(run) >= 2:
                runs.append(" ".join(run))
            run = []
    if len(run) >= 2:
        runs.append(" ".join(run))
    return runs


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    headless, source = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    catalogs = sorted(os.path.join(source, "po", f) for f in os.listdir(os.path.join(source, "po")) if f.endswith(".po"))
    failed = False
    heard = {}
    with tempfile.TemporaryDirectory() as work:
        for path in catalogs:
            code, texts = catalog_texts(path)
            texts += game_texts(headless, code, os.path.join(source, "data", "matrice.in"), work)
            heard[code] = texts
    for code, texts in heard.items():
        for where, text in texts:
            for fault in faults(text):
                print(f"FAIL: {where}: \"{text}\": {fault}")
                failed = True
        print(f"heard: {code}: {len(texts)} texts read")
    if "ro" not in heard:
        print("FAIL: no po/ro.po")
        failed = True
    if failed:
        return 1

    if not shutil.which("espeak-ng"):
        why = "no espeak-ng here: bash scripts/deps.sh build installs it (make test does)"
        if os.environ.get("PISICA_NO_SKIP"):
            print(f"FAIL: {why} (make test runs every test: it does not skip)")
            return 1
        print(f"SKIPPED: {why}")
        return 77
    # Each Romanian text once, as espeak-ng says it.
    for text in dict.fromkeys(t for _, t in heard["ro"]):
        phonemes = subprocess.run(["espeak-ng", "-q", "-x", "-v", "ro"], input=text, capture_output=True, text=True,
                                  check=True).stdout.split()
        print(f"{text}\n    {' '.join(phonemes)}")
        for run in spelled(text):
            print(f"FAIL: espeak-ng spells out \"{run}\" in \"{text}\"")
            failed = True
    # The check itself: what it must catch, with the voice.
    for bad in ["Doresti sa joci?  DA --> 1 / NU --> 0", "R A D U", "Tabla de joc este de 3x3"]:
        if not faults(bad):
            print(f"FAIL: \"{bad}\" was not caught")
            failed = True
    if spelled("KB") != ["k b"]:
        print(f"FAIL: espeak-ng's trace no longer shows a spelled word: {spelled('KB')}")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
