#!/usr/bin/env python3
"""Makes the one self-contained page: the shell with the wasm and the JavaScript inside it.

The wasm goes in as base64 in a data block (<script type="application/octet-stream">), decoded and
compiled once (pisicaModul), while the module's JavaScript is still being read; each module the page
makes is a fresh instance of it (pisicaInstantiate): no request, no JavaScript string to parse. All of
it replaces the shell's "{{{ SCRIPT }}}". A shell's "{{{ TITLE }}}" becomes the game window's title,
titlu_fereastra as GAME.cpp defines it, so that the page's title and the window's stand once.

Usage: web_page.py SHELL.html MODULE.js MODULE.wasm OUTPUT.html GAME.cpp
"""
import base64
import html
import re
import sys

# Before the module: the wasm, decoded once from the data block and compiled while the rest of the page
# loads, for every module the page makes. A page passes its modules an instantiateWasm that calls
# pisicaInstantiate(imports, receive), which returns a promise of the instance.
DECODE = """
var pisicaModul = typeof WebAssembly !== "object" ? null : WebAssembly.compile((function () {
  var cod = document.getElementById("pisica-wasm").textContent;
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(cod);
  var s = atob(cod), bytes = new Uint8Array(s.length);
  for (var i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
  return bytes;
})());
function pisicaInstantiate(imports, receive) {
  return pisicaModul.then(function (modul) {
    return WebAssembly.instantiate(modul, imports).then(function (instance) { receive(instance, modul); });
  });
}
"""


# The window's title: one plain string literal, without escapes, which the page shows as it stands.
TITLE = re.compile(r'\btitlu_fereastra\s*=\s*"([^"\\\n]*)"\s*;')


def window_title(game_cpp):
    with open(game_cpp, encoding="utf-8") as f:
        found = TITLE.findall(f.read())
    if len(found) != 1:
        sys.exit(f'web_page.py: {game_cpp} must define titlu_fereastra once, as a plain "..." literal')
    return found[0]


def main(argv):
    if len(argv) != 6:
        sys.exit("usage: web_page.py SHELL.html MODULE.js MODULE.wasm OUTPUT.html GAME.cpp")
    shell, js_path, wasm_path, output, game_cpp = argv[1:]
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
               f"<script>{DECODE}</script>\n<script>\n{js}</script>")
    page = page.replace("{{{ TITLE }}}", html.escape(window_title(game_cpp)))
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write(page.replace("{{{ SCRIPT }}}", scripts))


if __name__ == "__main__":
    main(sys.argv)
