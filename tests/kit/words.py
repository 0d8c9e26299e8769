#!/usr/bin/env python3
"""words.py — what pisica-headless's listener heard, against what its screen shows.

  words.py [--lang LL] WORDS TEXTS
                         WORDS is a PISICA_WORDS record, TEXTS the PISICA_TEXT of the same run, played
                         in the language LL (Romanian without it)
  words.py --waits WORDS LINE...
                         prints, for each wait of the record, "wait", the LINEs, then the current
                         screen's texts so far as "= TEXT": what a screen reader's client reads there

Every wait and the close hear valid UTF-8, in well-formed records; the current screen, as the last of
them heard it, is the screen's texts one for one: each text as itself (its bytes read as UTF-8, or as
Latin-1 for a key's byte) or as its heard form in the language (the catalogs', as the build compiles
them: "Radu" for "R A D U", Romanian with its letters), and each row of a solution panel (three places, "* - *") as the row followed
by one word a place, the same symbol the same word and another symbol another; and each hint drawn as a
formula ("...: (row+column)%2!=0") as a sentence: its opening, then words with none of the formula's
signs. Exit status 1, with what differs, otherwise.
"""
import os
import re
import sys

# The heard forms of the language played: {drawn: heard}; and of the texts with a number, each drawn
# format with its plural forms.
HEARD = {}
PLURALS = []

ROW = re.compile(r"[-*$] [-*$] [-*$] ?")
# Rounds 1 and 3 draw their hints as formulas, in every language: "(row+column)%2!=0", "(row*column)>3".
FORMULA = re.compile(r"(.*: )\([^()]+[+*][^()]+\)(%2!=0|>3)")


def fail(message):
    print("words.py: " + message, file=sys.stderr)
    sys.exit(1)


def as_text(raw):
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return raw.decode("latin-1")


def load_heard(lang):
    """The heard forms of the language `lang`, from its catalog (po/LL.po), as the build compiles them
    (cmake/catalogs.py, with polib)."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake"))
    from catalogs import heard_forms, read_po

    po = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "po", lang + ".po")
    if not os.path.exists(po):
        return {}
    entries = [e for e in read_po(po) if not e["fuzzy"] and e["msgstr"]]
    plain = {e["msgid"]: e["msgstr"] for e in entries if e["msgctxt"] is None}
    PLURALS.extend((e["msgid"] if lang == "ro" else plain.get(e["msgid"], e["msgid"]), e["msgstr"].split("\0"))
                   for e in entries if e["plural"])
    return heard_forms(lang, entries, {"src/game.cpp", "src/round.cpp"})


def heard_with_number(text, word):
    """Whether `word` is a plural form of the heard text with a number that `text` draws."""
    for drawn, forms in PLURALS:
        shown = re.fullmatch(re.escape(drawn).replace("%d", r"(\d+)"), text)
        if shown:
            return word in {f.replace("%d", shown.group(1)) for f in forms}
    return False


def heard_as(text, word):
    formula = FORMULA.fullmatch(text)
    if formula:
        opening = formula.group(1)
        opening = HEARD.get(opening.rstrip(), opening.rstrip()) + " "
        said = word[len(opening):]
        return word.startswith(opening) and said.strip() != "" and not re.search(r"[()+*%!=>]", said)
    if not ROW.fullmatch(text):
        return word == HEARD.get(text, text) or heard_with_number(text, word)
    row = text.rstrip()
    if not word.startswith(row + ": "):
        return False
    places = word[len(row) + 2:].split(", ")
    symbols = row.split(" ")
    if len(places) != 3 or not all(places):
        return False
    return all((places[i] == places[j]) == (symbols[i] == symbols[j]) for i in range(3) for j in range(3))


def record_of(name):
    """The record's lines, a well-formed PISICA_WORDS record in valid UTF-8."""
    try:
        with open(name, "rb") as f:
            lines = f.read().decode("utf-8").split("\n")[:-1]
    except UnicodeDecodeError as e:
        fail(f"{name} is not valid UTF-8: {e}")
    for n, line in enumerate(lines, 1):
        if line not in ("screen", "wait", "close") and not line.startswith("= "):
            fail(f"line {n} of the record is '{line}'")
    return lines


def heard(lines):
    """Each line with the current screen's texts as heard so far."""
    screen = []
    for line in lines:
        if line == "screen":
            screen = []
        elif line.startswith("= "):
            screen.append(line[2:])
        yield line, screen


def main():
    if sys.argv[1:2] == ["--waits"] and len(sys.argv) >= 3:
        for line, screen in heard(record_of(sys.argv[2])):
            if line == "wait":
                print("\n".join(["wait", *sys.argv[3:], *("= " + t for t in screen)]))
        return
    args = sys.argv[1:]
    lang = "ro"
    if args[:1] == ["--lang"] and len(args) >= 2:
        lang, args = args[1], args[2:]
    if len(args) != 2:
        fail("usage: words.py [--lang LL] WORDS TEXTS, or words.py --waits WORDS LINE...")
    HEARD.update(load_heard(lang))
    lines = record_of(args[0])
    with open(args[1], "rb") as f:
        texts = [as_text(t) for t in f.read().split(b"\n")[:-1]]
    screen, ends = [], 0
    for line, screen in heard(lines):
        ends += line in ("wait", "close")
    if not ends:
        fail("nothing was heard: no wait and no close")
    if len(screen) != len(texts):
        fail(f"the screen shows {len(texts)} texts and {len(screen)} were heard: {texts} / {screen}")
    for text, word in zip(texts, screen):
        if not heard_as(text, word):
            fail(f"'{text}' was heard as '{word}'")


main()
