#!/usr/bin/env python3
"""The page's texts, for xgettext, which reads JavaScript and not HTML.

Prints the page's markup (web/pisica.html) with every line blanked, so that each text keeps its line
number, but for each text of the markup that the page translates (an element's data-tr names what:
"text", its text; an attribute's name, that attribute), as a tr("...") call on its element's line.
xgettext reads the page's scripts (web/page.js, web/editor.js) itself; they are named here only to be
checked: its JavaScript reader can lose its way at a template literal's substitution (after a "<<" and
inside a block, for one) and then gathers no text after it, without a word, so a script line that holds
"${" outside a comment is refused, naming it.

Usage: page_texts.py PAGE.html [SCRIPT.js...] > PAGE.html.js
"""
import html
import json
import re
import sys

# An element with data-tr="...": its tag, its attributes, and the text up to its closing tag.
ELEMENT = re.compile(r'<([a-z][a-z0-9]*)\b([^>]*\bdata-tr="([^"]*)"[^>]*)>([^<]*)', re.S)
ATTRIBUTE = re.compile(r'\b([a-z-]+)="([^"]*)"')


def check_script(path):
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            if "${" in line.split("//")[0]:
                sys.exit(f"{path}:{n}: a template literal with ${{...}}, after which xgettext may miss the "
                         "page's texts: join the string with +")


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    for script in argv[2:]:
        check_script(script)
    with open(argv[1], encoding="utf-8") as f:
        page = f.read()
    out = [""] * len(page.split("\n"))
    # The markup's texts: each on the line where its element starts.
    for m in ELEMENT.finditer(page):
        at = page.count("\n", 0, m.start())
        attributes = dict(ATTRIBUTE.findall(m.group(2)))
        calls = []
        for what in m.group(3).split():
            text = m.group(4) if what == "text" else attributes.get(what)
            if text is None:
                sys.exit(f"{argv[1]}:{at + 1}: data-tr names {what}, which the element lacks")
            calls.append(f"tr({json.dumps(html.unescape(text), ensure_ascii=False)});")
        out[at] = " ".join(calls)
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main(sys.argv)
