#!/usr/bin/env python3
"""The page's texts, for xgettext, which reads JavaScript and not HTML: prints web/pisica.html with every
line that is not the page's own script blanked, so that each text keeps its line number, and each text
of the markup that the page translates (an element's data-tr names what: "text", its text; an
attribute's name, that attribute) as a tr("...") call on its own line.

Usage: page_texts.py PAGE.html > PAGE.html.js
"""
import html
import json
import re
import sys

# An element with data-tr="...": its tag, its attributes, and the text up to its closing tag.
ELEMENT = re.compile(r'<([a-z][a-z0-9]*)\b([^>]*\bdata-tr="([^"]*)"[^>]*)>([^<]*)', re.S)
ATTRIBUTE = re.compile(r'\b([a-z-]+)="([^"]*)"')


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    with open(argv[1], encoding="utf-8") as f:
        page = f.read()
    lines = page.split("\n")
    out = [""] * len(lines)

    # The page's own scripts (not data blocks, not the module the build writes in).
    for m in re.finditer(r"<script(\s[^>]*)?>(.*?)</script>", page, re.S):
        if m.group(1) and "type=" in m.group(1):
            continue
        first = page.count("\n", 0, m.start(2))
        for k, line in enumerate(m.group(2).split("\n")):
            out[first + k] = line if k else line.lstrip()
            # xgettext's JavaScript reader can lose its way at a template literal's substitution (after
            # a "<<" and inside a block, for one) and then gathers no text after it, without a word.
            if "${" in line.split("//")[0]:
                sys.exit(f"{argv[1]}:{first + k + 1}: a template literal with ${{...}}, after which xgettext "
                         "may miss the page's texts: join the string with +")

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
        if out[at].strip():
            sys.exit(f"{argv[1]}:{at + 1}: a translated element on a line of script")
        out[at] = " ".join(calls)
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main(sys.argv)
