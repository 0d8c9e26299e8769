#!/usr/bin/env python3
"""Compiles the translations (po/LL.po) into the program and the page.

The game's texts are written in Romanian and are the catalogs' msgids; a catalog gives each its text in
another language. This reads every catalog given and writes:

  - a C++ source (catalog_data.cpp) with the texts the C++ asks for (those whose references name a file
    under src/), as sorted tables for tr() to search (src/limba.cpp);
  - with --page FILE.js, a script that sets pisicaCataloage to the texts the page asks for (references
    under web/), one object a language.

Every text is written as UTF-8. A text drawn on the canvas (references in the files given with --canvas)
is drawn with the embedded face, which is cut from the source face (Liberation Sans) to the characters the
catalogs use (subset_face.py): a character of such a text that the source face lacks fails the build,
naming the catalog, its line and the character. An entry marked fuzzy, or left untranslated, is left
out: the game then shows its Romanian text (the catalogs' test fails on it). The catalogs are read with
polib; the obsolete entries msgmerge keeps (#~) are no texts.

Usage: catalogs.py --face SOURCE.ttf --cpp OUT.cpp [--page OUT.js] [--canvas SRC...] -- LL.po...
"""
import json
import os
import re
import sys

import polib
from fontTools.ttLib import TTFont


def read_po(path):
    """The live entries of a catalog (not the obsolete ones msgmerge keeps as #~): dicts with msgid,
    msgstr, refs (file names), fuzzy, line."""
    try:
        catalog = polib.pofile(path, encoding="utf-8")
    except (OSError, ValueError) as error:
        sys.exit(f"{path}: {error}")
    entries = []
    for e in catalog:
        if e.obsolete or not e.msgid:
            continue
        if e.msgctxt is not None or e.msgid_plural:
            sys.exit(f"{path}:{e.linenum}: the game's catalogs use neither contexts nor plurals")
        entries.append({"msgid": e.msgid, "msgstr": e.msgstr, "refs": {f for f, _ in e.occurrences},
                        "fuzzy": e.fuzzy, "line": e.linenum})
    return entries


def translations(paths):
    """The texts each catalog gives, in the order of their file names: (path, entries), leaving out an
    entry marked fuzzy or left untranslated."""
    return [(path, [e for e in read_po(path) if not e["fuzzy"] and e["msgstr"]]) for path in sorted(paths)]


def directives(text):
    """The printf directives of a text, in order."""
    return re.findall(r"%[-+ #0]*[0-9]*(?:\.[0-9]+)?(?:hh|h|ll|l|z)?[dsiuxXc%]", text)


def c_string(data):
    """A C++ string literal of the bytes `data`."""
    out = []
    for b in data:
        c = chr(b)
        if c == '"' or c == "\\":
            out.append("\\" + c)
        elif 32 <= b < 127 and c != "?":
            out.append(c)
        else:
            out.append(f"\\{b:03o}")
    return '"' + "".join(out) + '"'


def main(argv):
    args = {"--canvas": [], "--page": None, "--cpp": None, "--face": None}
    catalogs, i = [], 1
    while i < len(argv):
        a = argv[i]
        if a == "--":
            catalogs = argv[i + 1:]
            break
        if a == "--canvas":
            i += 1
            while i < len(argv) and not argv[i].startswith("--"):
                args["--canvas"].append(argv[i])
                i += 1
            continue
        if a in args and i + 1 < len(argv):
            args[a] = argv[i + 1]
            i += 2
            continue
        sys.exit(__doc__)
    if not args["--cpp"] or not args["--face"]:
        sys.exit(__doc__)

    face = TTFont(args["--face"])
    drawn = set(face.getBestCmap())
    canvas = set(args["--canvas"])

    languages = []
    failed = False
    for path, entries in translations(catalogs):
        code = os.path.splitext(os.path.basename(path))[0]
        cpp, page = [], {}
        for e in entries:
            if directives(e["msgstr"]) != directives(e["msgid"]):
                print(f"{path}:{e['line']}: \"{e['msgstr']}\" must have the same % directives, in the same order, "
                      f"as \"{e['msgid']}\"", file=sys.stderr)
                failed = True
            if any(r.startswith("src/") for r in e["refs"]):
                if e["refs"] & canvas:
                    for c in e["msgstr"]:
                        if ord(c) not in drawn:
                            print(f"{path}:{e['line']}: the face cannot draw '{c}' (U+{ord(c):04X}) of the "
                                  f"canvas text \"{e['msgstr']}\"", file=sys.stderr)
                            failed = True
                cpp.append((e["msgid"].encode("utf-8"), e["msgstr"].encode("utf-8")))
            if any(r.startswith("web/") for r in e["refs"]):
                page[e["msgid"]] = e["msgstr"]
        languages.append((code, sorted(cpp), page))
    if failed:
        sys.exit(1)

    out = ["// Generated from the catalogs (po/*.po) at build time; do not edit.",
           '#include "limba.h"', ""]
    for code, cpp, _ in languages:
        out.append(f"static const Traducere texte_{code}[] = {{")
        for ro, tradus in cpp:
            out.append(f"    {{{c_string(ro)}, {c_string(tradus)}}},")
        out.append("    {nullptr, nullptr}};")
    out.append("const Catalog cataloage[] = {")
    for code, cpp, _ in languages:
        out.append(f'    {{"{code}", texte_{code}, {len(cpp)}}},')
    out.append("    {nullptr, nullptr, 0}};")
    with open(args["--cpp"], "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")

    if args["--page"]:
        texts = {code: page for code, _, page in languages}
        with open(args["--page"], "w", encoding="utf-8", newline="\n") as f:
            f.write("// Generated from the catalogs (po/*.po) at build time; do not edit.\n")
            f.write("var pisicaCataloage = " + json.dumps(texts, ensure_ascii=False, sort_keys=True) + ";\n")


if __name__ == "__main__":
    main(sys.argv)
