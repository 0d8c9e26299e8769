#!/usr/bin/env python3
"""Compiles the translations (po/LL.po) into the program and the page.

The game's texts are written in Romanian and are the catalogs' msgids; a catalog gives each its text in
another language. This reads every catalog given and writes:

  - a C++ source (catalog_data.cpp) with the texts the C++ asks for (those whose references name a file
    under src/), as sorted tables for tr() to search (src/limba.cpp);
  - with --page FILE.js, a script that sets pisicaCataloage to the texts the page asks for (references
    under web/), one object a language.

A text drawn on the canvas (references in the files given with --canvas) is drawn with the embedded face,
byte by byte in Latin-1: it is written in Latin-1, and a character the face cannot draw fails the build,
naming the catalog, its line and the character. Other texts (standard output and error, the page) stay
UTF-8. An entry marked fuzzy, or left untranslated, is left out: the game then shows its Romanian text
(the catalogs' test fails on it).

Usage: catalogs.py --face FACE.ttf --cpp OUT.cpp [--page OUT.js] [--canvas SRC...] -- LL.po...
"""
import json
import os
import re
import sys

from fontTools.ttLib import TTFont


def unquote(text, where):
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        sys.exit(f"{where}: a string must stand in double quotes")
    out, i, body = [], 0, text[1:-1]
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v"}
    while i < len(body):
        c = body[i]
        if c == "\\":
            if i + 1 >= len(body) or body[i + 1] not in escapes:
                sys.exit(f"{where}: unknown escape in {text}")
            out.append(escapes[body[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_po(path):
    """The entries of a catalog: dicts with msgid, msgstr, refs (file names), fuzzy, line."""
    entries, entry, field = [], None, None

    def finish():
        if entry is not None and "msgid" in entry:
            entries.append(entry)

    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for n, raw in enumerate(lines, 1):
        line = raw.strip()
        where = f"{path}:{n}"
        if not line:
            continue
        if line.startswith("#"):
            if entry is not None and "msgstr" in entry:
                finish()
                entry, field = None, None
            if entry is None:
                entry = {"refs": set(), "fuzzy": False, "line": n}
            if line.startswith("#:"):
                for ref in line[2:].split():
                    entry["refs"].add(ref.rsplit(":", 1)[0])
            elif line.startswith("#,") and "fuzzy" in [w.strip() for w in line[2:].split(",")]:
                entry["fuzzy"] = True
            elif line.startswith("#~"):
                entry["obsolete"] = True
            continue
        if line.startswith("msgctxt") or line.startswith("msgid_plural") or line.startswith("msgstr["):
            sys.exit(f"{where}: the game's catalogs use neither contexts nor plurals")
        if line.startswith("msgid "):
            if entry is not None and "msgstr" in entry:
                finish()
                entry = None
            if entry is None:
                entry = {"refs": set(), "fuzzy": False, "line": n}
            field = "msgid"
            entry[field] = unquote(line[6:].strip(), where)
        elif line.startswith("msgstr "):
            field = "msgstr"
            entry[field] = unquote(line[7:].strip(), where)
        elif line.startswith('"') and field:
            entry[field] += unquote(line, where)
        else:
            sys.exit(f"{where}: cannot read '{raw}'")
    finish()
    return [e for e in entries if e["msgid"] and not e.get("obsolete")]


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
    for path in sorted(catalogs):
        code = os.path.splitext(os.path.basename(path))[0]
        cpp, page = [], {}
        for e in read_po(path):
            if e["fuzzy"] or not e["msgstr"]:
                continue
            if directives(e["msgstr"]) != directives(e["msgid"]):
                print(f"{path}:{e['line']}: \"{e['msgstr']}\" must have the same % directives, in the same order, "
                      f"as \"{e['msgid']}\"", file=sys.stderr)
                failed = True
            if any(r.startswith("src/") for r in e["refs"]):
                if e["refs"] & canvas:
                    for c in e["msgstr"]:
                        if ord(c) > 0xFF or ord(c) not in drawn:
                            print(f"{path}:{e['line']}: the face cannot draw '{c}' (U+{ord(c):04X}) of the "
                                  f"canvas text \"{e['msgstr']}\"", file=sys.stderr)
                            failed = True
                    data = e["msgstr"].encode("latin-1", "replace")
                else:
                    data = e["msgstr"].encode("utf-8")
                cpp.append((e["msgid"].encode("utf-8"), data))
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
