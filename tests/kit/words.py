#!/usr/bin/env python3
"""words.py — what pisica-headless's listener heard, against what its screen shows.

  words.py WORDS TEXTS   WORDS is a PISICA_WORDS record, TEXTS the PISICA_TEXT of the same run
  words.py --waits WORDS LINE...
                         prints, for each wait of the record, "wait", the LINEs, then the current
                         screen's texts so far as "= TEXT": what a screen reader's client reads there

Every wait and the close hear valid UTF-8, in well-formed records; the current screen, as the last of
them heard it, is the screen's texts one for one: each text as itself (its bytes read as UTF-8, or as
Latin-1 for a key's byte), and each row of a solution panel (three places, "* - *") as the row followed
by one word a place, the same symbol the same word and another symbol another; and each hint drawn as a
formula ("...: (row+column)%2!=0") as a sentence: its opening, then words with none of the formula's
signs. Exit status 1, with what differs, otherwise.
"""
import re
import sys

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


def heard_as(text, word):
    formula = FORMULA.fullmatch(text)
    if formula:
        said = word[len(formula.group(1)):]
        return word.startswith(formula.group(1)) and said.strip() != "" and not re.search(r"[()+*%!=>]", said)
    if not ROW.fullmatch(text):
        return word == text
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
    if len(sys.argv) != 3:
        fail("usage: words.py WORDS TEXTS, or words.py --waits WORDS LINE...")
    lines = record_of(sys.argv[1])
    with open(sys.argv[2], "rb") as f:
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
