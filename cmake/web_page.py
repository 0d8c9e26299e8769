#!/usr/bin/env python3
"""Makes the one self-contained page: the shell with the wasm and the JavaScript inside it.

The wasm goes in as base64 in a data block (<script type="application/octet-stream">), decoded once
into pisicaWasm, which the page hands to each module it makes (wasmBinary): no request, no JavaScript
string to parse. The JavaScript follows in a plain <script>. Both replace the shell's "{{{ SCRIPT }}}".

Usage: web_page.py SHELL.html MODULE.js MODULE.wasm OUTPUT.html
"""
import base64
import sys

# After the module: the wasm, decoded once from the data block, for every module the page makes.
DECODE = """
var pisicaWasm = (function () {
  var cod = document.getElementById("pisica-wasm").textContent;
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(cod);
  var s = atob(cod), bytes = new Uint8Array(s.length);
  for (var i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
  return bytes;
})();
"""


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
               f"<script>\n{js}{DECODE}</script>")
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write(page.replace("{{{ SCRIPT }}}", scripts))


if __name__ == "__main__":
    main(sys.argv)
