#!/usr/bin/env python3
"""Compiles the translations (po/LL.po) into the program and the page.

The game's texts are written in Romanian and are the catalogs' msgids; a catalog gives each its text in
another language. This reads every catalog given and writes:

  - a C++ source (catalog_data.cpp) with the texts the C++ asks for (those whose references name a file
    under src/), as sorted tables for tr() to search (src/limba.cpp), and each language's heard forms;
    its plural rule (the header's Plural-Forms) as a C++ function;
  - with --page FILE.js, a script that sets pisicaCataloage to the texts the page asks for (references
    under web/), one object a language.

Romanian is a catalog too (po/ro.po): the msgids as Romanian is written, with its letters. The canvas
draws the msgids themselves in Romanian, as the original program drew them, so for Romanian tr() leaves
out the canvas texts, and their Romanian as written is what a listener hears of them instead.

A drawn text can have a heard form of its own in any language: an entry of context "heard" beside the
drawn one (C_("heard", ...) in the C++), said where the drawn form would be spelled out or misread
("R A D U", "DA --> 1", "3x3"). Each language gets a table from its drawn forms to its heard forms, for
auzit(): its heard entries, and for Romanian also the canvas texts' Romanian as written. A heard text
with a number has its plural forms (auzit_n(); msgid_plural), chosen by the catalog's Plural-Forms.

Every text is written as UTF-8. A text drawn on the canvas (references in the files given with --canvas)
is drawn with the embedded face, which is cut from the source face (Liberation Sans) to the characters the
catalogs draw (subset_face.py): a character of such a text that the source face lacks fails the build,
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


# The language the msgids are written in; its catalog's canvas texts are heard, never drawn.
SOURCE = "ro"
# The one context the catalogs use: a drawn text's heard form.
HEARD = "heard"
# What a Plural-Forms expression may hold: it is written into the C++ as it stands.
PLURAL_RULE = re.compile(r"^[n0-9 ()?:<>=!&|%+*/-]+$")


def code_of(path):
    return os.path.splitext(os.path.basename(path))[0]


def read_po(path):
    """The live entries of a catalog (not the obsolete ones msgmerge keeps as #~): dicts with msgid,
    msgctxt, msgstr (a plural entry's forms joined by NUL), plural, refs (file names), fuzzy, line."""
    try:
        catalog = polib.pofile(path, encoding="utf-8")
    except (OSError, ValueError) as error:
        sys.exit(f"{path}: {error}")
    entries = []
    for e in catalog:
        if e.obsolete or not e.msgid:
            continue
        if e.msgctxt not in (None, HEARD):
            sys.exit(f"{path}:{e.linenum}: the only context of the game's catalogs is \"{HEARD}\"")
        if e.msgid_plural and e.msgctxt != HEARD:
            sys.exit(f"{path}:{e.linenum}: only a heard text has plural forms")
        if e.msgid_plural:
            forms = [e.msgstr_plural[k] for k in sorted(e.msgstr_plural)]
            msgstr = "\0".join(forms) if all(forms) else ""
        else:
            msgstr = e.msgstr
        entries.append({"msgid": e.msgid, "msgctxt": e.msgctxt, "msgstr": msgstr, "plural": bool(e.msgid_plural),
                        "refs": {f for f, _ in e.occurrences}, "fuzzy": e.fuzzy, "line": e.linenum})
    return entries


def plural_rule(path):
    """A catalog's Plural-Forms: (nplurals, the expression), or (2, "n != 1") without one."""
    header = polib.pofile(path, encoding="utf-8").metadata.get("Plural-Forms", "")
    m = re.match(r"^\s*nplurals\s*=\s*([0-9]+)\s*;\s*plural\s*=\s*(.+?)\s*;?\s*$", header)
    if not header:
        return 2, "n != 1"
    if not m or not PLURAL_RULE.match(m.group(2)):
        sys.exit(f"{path}: a Plural-Forms the build cannot read: \"{header}\"")
    return int(m.group(1)), m.group(2)


def translations(paths):
    """The texts each catalog gives, in the order of their file names: (path, entries), leaving out an
    entry marked fuzzy or left untranslated."""
    return [(path, [e for e in read_po(path) if not e["fuzzy"] and e["msgstr"]]) for path in sorted(paths)]


def drawn(code, entry, canvas):
    """Whether the text a catalog gives for an entry is drawn with the embedded face: a plain canvas text
    of a language other than the msgids' own (whose canvas draws the msgids)."""
    return code != SOURCE and entry["msgctxt"] is None and bool(entry["refs"] & canvas)


def heard_forms(code, entries, canvas):
    """What a listener hears instead of a drawn text, in a catalog's language: {drawn: heard}. Its
    heard entries, by the catalog's own drawn form (or the msgid where the catalog draws it: Romanian, or
    a text it leaves as it is); and for Romanian, the canvas texts as Romanian is written, unless a heard
    form says otherwise."""
    heard = {}
    plain = {e["msgid"]: e["msgstr"] for e in entries if e["msgctxt"] is None}
    for e in entries:
        if e["msgctxt"] == HEARD and not e["plural"]:
            shown = e["msgid"] if code == SOURCE or e["msgid"] not in plain else plain[e["msgid"]]
            if shown != e["msgstr"]:
                heard[shown] = e["msgstr"]
    if code == SOURCE:
        for e in entries:
            if e["msgctxt"] is None and e["refs"] & canvas and e["msgid"] != e["msgstr"]:
                heard.setdefault(e["msgid"], e["msgstr"])
    return heard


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

    from fontTools.ttLib import TTFont

    face = TTFont(args["--face"])
    face_has = set(face.getBestCmap())
    canvas = set(args["--canvas"])

    languages = []
    failed = False
    for path, entries in translations(catalogs):
        code = code_of(path)
        nplurals, rule = plural_rule(path)
        cpp, page, plurals = [], {}, []
        for e in entries:
            if e["plural"]:
                forms = e["msgstr"].split("\0")
                if len(forms) != nplurals:
                    print(f"{path}:{e['line']}: {len(forms)} plural forms, but Plural-Forms says {nplurals}",
                          file=sys.stderr)
                    failed = True
                wrong = [f for f in forms if directives(f) != directives(e["msgid"])]
            else:
                wrong = [e["msgstr"]] if directives(e["msgstr"]) != directives(e["msgid"]) else []
            for f in wrong:
                print(f"{path}:{e['line']}: \"{f}\" must have the same % directives, in the same order, "
                      f"as \"{e['msgid']}\"", file=sys.stderr)
                failed = True
            if drawn(code, e, canvas):
                for c in e["msgstr"]:
                    if ord(c) not in face_has:
                        print(f"{path}:{e['line']}: the face cannot draw '{c}' (U+{ord(c):04X}) of the "
                              f"canvas text \"{e['msgstr']}\"", file=sys.stderr)
                        failed = True
            if e["plural"]:
                # Ended by an empty form, that the forms can be walked without their count.
                plurals.append((e["msgid"].encode("utf-8"), (e["msgstr"] + "\0").encode("utf-8")))
            elif e["msgctxt"] is None and any(r.startswith("src/") for r in e["refs"]):
                # Romanian's canvas draws the msgids: tr() leaves them as they are.
                if not (code == SOURCE and e["refs"] & canvas):
                    cpp.append((e["msgid"].encode("utf-8"), e["msgstr"].encode("utf-8")))
            if e["msgctxt"] is None and any(r.startswith("web/") for r in e["refs"]):
                page[e["msgid"]] = e["msgstr"]
        heard_bytes = sorted((k.encode("utf-8"), v.encode("utf-8")) for k, v in heard_forms(code, entries, canvas).items())
        languages.append((code, sorted(cpp), page, heard_bytes, sorted(plurals), rule))
    if failed:
        sys.exit(1)

    out = ["// Generated from the catalogs (po/*.po) at build time; do not edit.",
           '#include "limba.h"', ""]
    def table(name, pairs):
        out.append(f"static const Traducere {name}[] = {{")
        for ro, tradus in pairs:
            out.append(f"    {{{c_string(ro)}, {c_string(tradus)}}},")
        out.append("    {nullptr, nullptr}};")
    for code, cpp, _, heard, plurals, rule in languages:
        table(f"texte_{code}", cpp)
        table(f"auzite_{code}", heard)
        table(f"plurale_{code}", plurals)
        out.append(f"static int forma_{code}(unsigned long n) {{ return static_cast<int>({rule}); }}")
    out.append("const Catalog cataloage[] = {")
    for code, cpp, _, heard, plurals, _ in languages:
        out.append(f'    {{"{code}", texte_{code}, {len(cpp)}, auzite_{code}, {len(heard)}, plurale_{code}, '
                   f'{len(plurals)}, forma_{code}}},')
    out.append("    {nullptr, nullptr, 0, nullptr, 0, nullptr, 0, nullptr}};")
    with open(args["--cpp"], "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")

    if args["--page"]:
        texts = {code: page for code, _, page, _, _, _ in languages}
        with open(args["--page"], "w", encoding="utf-8", newline="\n") as f:
            f.write("// Generated from the catalogs (po/*.po) at build time; do not edit.\n")
            f.write("var pisicaCataloage = " + json.dumps(texts, ensure_ascii=False, sort_keys=True) + ";\n")


if __name__ == "__main__":
    main(sys.argv)
