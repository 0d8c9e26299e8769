#!/usr/bin/env python3
"""Makes the one self-contained page: the shell with its parts, the wasm and the JavaScript inside it.

The shell names its parts as a page of several files would: <link rel="stylesheet" href="NAME.css"> and
<script src="NAME.js"></script>, each a file beside it (web/page.css, web/page.js...); each is written in
where it is named, as a <style> or a <script>, so that the page stays one file and its policy can name
every style and script it runs.

The wasm goes in deflated, as base64, in a data block (<script type="application/octet-stream">),
decoded, inflated and compiled once (pisicaModul), while the module's JavaScript is still being read;
each module the page makes is a fresh instance of it (pisicaInstantiate): no request, no JavaScript
string to parse. All of it replaces the shell's "{{{ SCRIPT }}}"; where the shell holds "{{{ WASM }}}",
the wasm and its decoding stand there instead, so that its compiling starts before the rest of the
page is read (the module's JavaScript, at "{{{ SCRIPT }}}", only defines it). A shell's "{{{ TITLE }}}"
becomes the game window's title, and "{{{ WIDTH }}}" and "{{{ HEIGHT }}}" its drawing area's size, as
the build gives them to the game too, so that the page's title and canvas and the window's stand once.

Where the shell holds "{{{ HEAD }}}" (before its first <style> and <script>), the page gets its version
(<meta name="version">) and a Content-Security-Policy of its own there: only the page's own inline
scripts and styles run, each named by its SHA-256 as this build wrote it, and its wasm compiles
('wasm-unsafe-eval'); nothing is loaded from anywhere, no plugin, no <base>, no form sent. A <meta>
carries it, so that it holds on any host and from disk alike. web_site.py adds the site's own lines
(the manifest, the icons, the worker) and what the policy must allow for them.

A <script src> or a stylesheet's <link href> that is no such part (another name, another folder, an
address) would stay outside the page, where its policy blocks it: the build fails, naming it.
`web_page.py --parts SHELL.html` prints the parts' files, one a line, in the shell's order: the build
depends on them, and scripts/po.sh hands the scripts among them to xgettext.

Usage: web_page.py SHELL.html MODULE.js MODULE.wasm OUTPUT.html --title TITLE --size WxH [--version V]
       web_page.py --parts SHELL.html
"""
import argparse
import base64
import hashlib
import html
import os
import re
import sys
import zlib

# Before the module: the wasm, decoded once from the data block and compiled while the rest of the page
# loads, for every module the page makes. It stands there deflated (zlib's format), as base64: less than
# half the bytes for the browser to read and parse, and the browser inflates it straight into its
# compiler, as a stream. A page passes its modules an instantiateWasm that calls
# pisicaInstantiate(imports, receive), which returns a promise of the instance.
DECODE = """
var pisicaModul = typeof WebAssembly !== "object" ? null : (function () {
  try {
    var cod = document.getElementById("pisica-wasm").textContent, bytes;
    if (Uint8Array.fromBase64) bytes = Uint8Array.fromBase64(cod);
    else {
      var s = atob(cod);
      bytes = new Uint8Array(s.length);
      for (var i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
    }
    var inflate = new DecompressionStream("deflate"), scrie = inflate.writable.getWriter();
    // A broken stream is told by the compiler, which reads it.
    scrie.write(bytes).catch(function () {});
    scrie.close().catch(function () {});
    var wasm = new Response(inflate.readable, { headers: { "Content-Type": "application/wasm" } });
    if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(wasm);
    return wasm.arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
  } catch (e) {
    return Promise.reject(e);
  }
})();
function pisicaInstantiate(imports, receive) {
  return pisicaModul.then(function (modul) {
    return WebAssembly.instantiate(modul, imports).then(function (instance) { receive(instance, modul); });
  });
}
"""

# The policy's fixed part; the hashes of the page's scripts and styles join script-src and style-src.
POLICY = {
    "default-src": ["'none'"],
    "script-src": ["'wasm-unsafe-eval'"],
    "style-src": [],
    "object-src": ["'none'"],
    "base-uri": ["'none'"],
    "form-action": ["'none'"],
}

# An inline element's text, as the browser hashes it: everything between its tags. A script with a
# type that is not JavaScript (the wasm's data block) never runs, and needs no hash.
INLINE = re.compile(r"<(script|style)(\s[^>]*)?>(.*?)</\1>", re.S)
DATA_BLOCK = re.compile(r'\btype="(?!text/javascript|module)[^"]*"')
NON_ASCII = re.compile(r"[^\x00-\x7f]")
ATTRIBUTE = re.compile(r"<[A-Za-z][^<>]*?\s(?:style|on[a-z]+)\s*=", re.I)


def ascii_only(page):
    """The page with every character beyond ASCII written as an escape, which means the same to the
    browser: in a script \\uXXXX, in a style a CSS escape, elsewhere a character reference. The browser
    decodes a page of ASCII bytes in one fast pass; a single letter such as "ă" sends the whole page,
    wasm and all, through its slow decoder, which costs more than a page of this size takes to parse."""
    def js(c):
        units = c.encode("utf-16-be")
        return "".join("\\u%02x%02x" % (units[i], units[i + 1]) for i in range(0, len(units), 2))

    def markup(text):
        return NON_ASCII.sub(lambda c: "&#x%x;" % ord(c.group(0)), text)

    escapes = {"script": js, "style": lambda c: "\\%x " % ord(c)}
    out, at = [], 0
    for m in INLINE.finditer(page):
        out.append(markup(page[at:m.start(3)]))
        out.append(NON_ASCII.sub(lambda c: escapes[m.group(1)](c.group(0)), m.group(3)))
        at = m.end(3)
    out.append(markup(page[at:]))
    return "".join(out)


def sha256(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def policy(page, allow=None):
    """The Content-Security-Policy of the finished page: its inline scripts' and styles' hashes, and
    `allow`'s sources beside the fixed ones (directive -> list)."""
    sources = {name: list(values) for name, values in POLICY.items()}
    for name, values in (allow or {}).items():
        sources.setdefault(name, []).extend(values)
    for kind, attributes, text in INLINE.findall(page):
        if kind == "script" and attributes and (DATA_BLOCK.search(attributes) or " src=" in attributes):
            continue
        hashed = sha256(text)
        if hashed not in sources[kind + "-src"]:
            sources[kind + "-src"].append(hashed)
    return "; ".join(name + " " + " ".join(values or ["'none'"]) for name, values in sources.items())


def make_page(shell_text, js, wasm, version, window, head="", allow=None, shell="the shell"):
    """The page's text: the shell with the module and the wasm in it, the window's title and size
    (`window`, as window_of gives it), and, where the shell has {{{ HEAD }}}, the policy, the version and
    `head` (more lines for the head, which `allow` lets in)."""
    if shell_text.count("{{{ SCRIPT }}}") != 1:
        sys.exit(f"web_page.py: {shell} must hold {{{{{{ SCRIPT }}}}}} once")
    for once in ("{{{ HEAD }}}", "{{{ WASM }}}"):
        if shell_text.count(once) > 1:
            sys.exit(f"web_page.py: {shell} may hold {once} once at most")
    # Inside a <script>, "</script" would end it early; "<\/" means the same in JavaScript.
    js = js.replace("</script", "<\\/script")
    wasm = base64.b64encode(zlib.compress(wasm, 9)).decode("ascii")
    wasm = (f'<script id="pisica-wasm" type="application/octet-stream">{wasm}</script>\n'
            f"<script>{DECODE}</script>")
    scripts = f"<script>\n{js}</script>"
    if "{{{ WASM }}}" in shell_text:
        shell_text = shell_text.replace("{{{ WASM }}}", wasm)
    else:
        scripts = wasm + "\n" + scripts
    for name, value in window.items():
        shell_text = shell_text.replace("{{{ " + name + " }}}", html.escape(value))
    page = ascii_only(shell_text.replace("{{{ SCRIPT }}}", scripts))
    if "{{{ HEAD }}}" not in page:
        return page
    # The policy lets no style or script in through an element's attributes: a page that had one would
    # look or act otherwise in the browser than it reads here.
    attribute = ATTRIBUTE.search(INLINE.sub("", page))
    if attribute:
        sys.exit(f"web_page.py: {shell}: {attribute.group(0)!r}: the page's policy refuses styles and scripts "
                 "in attributes; put them in its <style> and <script>")
    lines = ascii_only(f'<meta name="version" content="{html.escape(version)}">\n' + head)
    csp = policy(page.replace("{{{ HEAD }}}", lines), allow)
    return page.replace("{{{ HEAD }}}",
                        f'<meta http-equiv="Content-Security-Policy" content="{csp}">\n' + lines.rstrip("\n"))


def arguments(usage, more=None):
    """The command line that web_page.py and web_site.py share: the shell, the module, the output, the
    window's title and size and the version; `more` adds a script's own options to the parser."""
    parser = argparse.ArgumentParser(usage=usage)
    for name in ("shell", "module_js", "module_wasm", "output"):
        parser.add_argument(name)
    parser.add_argument("--title", required=True)
    parser.add_argument("--size", required=True, type=lambda s: [int(n) for n in s.split("x", 1)])
    parser.add_argument("--version", default="")
    if more:
        more(parser)
    return parser


# A part the shell names: a file beside it, by a plain name.
PART = re.compile(r'<link rel="stylesheet" href="([a-z][a-z0-9-]*\.css)">|<script src="([a-z][a-z0-9-]*\.js)"></script>')
# Any element that loads a script or a style from elsewhere, a part or not.
LOADS = re.compile(r'<script\b[^>]*\bsrc\s*=[^>]*>|<link\b[^>]*\brel\s*=\s*"?stylesheet[^>]*>', re.I)


def parts(shell, text):
    """The files of the parts `text` (the shell's) names, beside it, in its order; a script or a style it
    loads that is no part fails, naming it."""
    written = {m.start() for m in PART.finditer(text)}
    for m in LOADS.finditer(text):
        if m.start() not in written:
            line = text.count("\n", 0, m.start()) + 1
            sys.exit(f"web_page.py: {shell}:{line}: {m.group(0)} cannot be written into the page (a part is "
                     '<script src="NAME.js"></script> or <link rel="stylesheet" href="NAME.css">, NAME of '
                     "a-z, 0-9 and -, beside the shell); outside it, the page's policy would block it")
    return [os.path.join(os.path.dirname(shell), m.group(1) or m.group(2)) for m in PART.finditer(text)]


def with_parts(shell):
    """The shell's text with each part it names written in, as a <style> or a <script>."""
    with open(shell, encoding="utf-8") as f:
        text = f.read()
    parts(shell, text)

    def part(m):
        name = m.group(1) or m.group(2)
        try:
            with open(os.path.join(os.path.dirname(shell), name), encoding="utf-8") as f:
                body = f.read()
        except OSError as e:
            sys.exit(f"web_page.py: {shell} names {name}, which cannot be read: {e.strerror}")
        tag = "style" if m.group(1) else "script"
        return f"<{tag}>\n{body}</{tag}>"
    return PART.sub(part, text)


def inputs(args):
    """The shell's text, the module's JavaScript and its wasm, and the window's values for the shell."""
    shell_text = with_parts(args.shell)
    with open(args.module_js, encoding="utf-8") as f:
        js = f.read()
    with open(args.module_wasm, "rb") as f:
        wasm = f.read()
    window = {"TITLE": args.title, "WIDTH": str(args.size[0]), "HEIGHT": str(args.size[1])}
    return shell_text, js, wasm, window


def main(argv):
    if len(argv) == 3 and argv[1] == "--parts":
        with open(argv[2], encoding="utf-8") as f:
            print("\n".join(parts(argv[2], f.read())))
        return
    args = arguments(__doc__.rsplit("Usage: ", 1)[1]).parse_args(argv[1:])
    shell_text, js, wasm, window = inputs(args)
    page = make_page(shell_text, js, wasm, args.version, window, shell=args.shell)
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main(sys.argv)
