#!/usr/bin/env python3
"""Makes the one self-contained page: the shell with the wasm and the JavaScript inside it.

The wasm goes in as base64 in a data block (<script type="application/octet-stream">) that the page
decodes once and hands to each game as its binary: no request, no JavaScript string to parse. The
JavaScript follows in a plain <script>. Both replace the shell's line "{{{ SCRIPT }}}".

Usage: web_page.py SHELL.html MODULE.js MODULE.wasm OUTPUT.html
"""
import base64
import sys


def main(argv):
    if len(argv) != 5:
        sys.exit("usage: web_page.py SHELL.html MODULE.js MODULE.wasm OUTPUT.html")
    shell, js_path, wasm_path, output = argv[1:]
    with open(shell, encoding="utf-8") as f:
        page = f.read()
    with open(js_path, encoding="utf-8") as f:
        js = f.read()
    with open(wasm_path, "rb") as f:
        wasm = base64.b64encode(f.read()).decode("ascii")
    if page.count("{{{ SCRIPT }}}") != 1:
        sys.exit(f"web_page.py: {shell} must hold {{{{{{ SCRIPT }}}}}} once")
    # Inside a <script>, "</script" would end it early; "<\/" means the same in JavaScript.
    js = js.replace("</script", "<\\/script")
    scripts = (f'<script id="pisica-wasm" type="application/octet-stream">{wasm}</script>\n'
               f"<script>\n{js}</script>")
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write(page.replace("{{{ SCRIPT }}}", scripts))


if __name__ == "__main__":
    main(sys.argv)
