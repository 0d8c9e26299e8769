#!/usr/bin/env python3
"""Makes build-web/site/: the page as an installable web app that plays offline, a folder to copy as it
is to any static host.

  index.html              the page (web_page.py), with the manifest's and the icons' links and the
                          worker's registration, which happens only over http(s): from disk the page
                          plays as pisica.html does
  manifest.webmanifest    the app: its names, its icons, how it opens; every path relative to the folder
  icon-192.png, icon-512.png, icon-maskable.png, apple-touch-icon.png
                          rendered from the game's icon (--icon) by rsvg-convert (librsvg2-bin)
  sw.js                   the worker (--worker) with this deployment's files and their SHA-256
  robots.txt              every crawler welcome, as a host's root wants it said
  the files given with --copy (the licences)

The folder is written beside OUTPUT_DIR and then put in its place, so that it never holds two builds.

Usage: web_site.py SHELL.html MODULE.js MODULE.wasm OUTPUT_DIR --title TITLE --size WxH --version V
                   --worker SW.js --icon ICON.svg --rsvg-convert PROGRAM --copy FILE...
"""
import hashlib
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

import polib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_page import arguments, inputs, make_page  # noqa: E402

# The page's head on the site. The worker is asked for once the page has loaded, so that it never
# competes with the game's start; a worker that cannot be had leaves the page playing online, and says
# why in the console only.
HEAD = """<link rel="manifest" href="manifest.webmanifest">
<link rel="icon" type="image/png" sizes="192x192" href="icon-192.png">
<link rel="apple-touch-icon" href="apple-touch-icon.png">
<meta name="theme-color" content="#000000">
<script>
  if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
    addEventListener("load", function () {
      navigator.serviceWorker.register("sw.js").catch(function (e) { console.warn("pisica: no offline play:", e); });
    });
  }
</script>
"""

# The site hides nothing from a search engine: a host serving the folder at its root answers
# /robots.txt with this rather than with an error.
ROBOTS = "User-agent: *\nAllow: /\n"

# What the site's page loads beyond itself, all from its own folder.
ALLOW = {"img-src": ["'self'"], "manifest-src": ["'self'"], "worker-src": ["'self'"]}

# "fullscreen": the game is a picture of fixed aspect that the page fits to the screen; on a phone held
# sideways every line of height makes it larger, and nothing in the game needs the system's bars.
# Where a browser has no full screen for apps (iOS), it falls back to "standalone".
MANIFEST = {
    "name": "Pisica",
    "short_name": "Pisica",
    "description": None,  # the page's own description (its <meta name="description">), in Romanian
    "lang": "ro",
    "dir": "ltr",
    "id": "./",
    "start_url": "./",
    "scope": "./",
    "display": "fullscreen",
    "orientation": "any",
    "background_color": "#000000",
    "theme_color": "#000000",
    "categories": ["games", "education"],
    "icons": [
        {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
        {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
        {"src": "icon-maskable.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
    ],
}

# A maskable icon is cut by the system to a circle, a squircle or a rounded square: what matters must lie
# within the middle circle of 80 % of its side. The drawing is shrunk to 80 % (the cat's ear tips, its
# farthest points from the middle, come to 36 %), on its own ground colour to the edges. iOS rounds the
# corners of its home-screen icons itself and shows no transparency, so its icon is the same.
MASKABLE_SCALE = 0.8


def full_bleed(svg):
    """The icon shrunk into the maskable safe zone, on its ground colour to the edges."""
    svg = re.sub(r"<\?xml[^>]*\?>|<!--.*?-->", "", svg, flags=re.S)
    box = re.search(r'<svg\b[^>]*\bviewBox="0 0 ([\d.]+) ([\d.]+)"', svg)
    ground = re.search(r'<rect\b[^>]*\bfill="(#[0-9a-fA-F]{3,6})"', svg)
    if not box or not ground:
        sys.exit("web_site.py: the icon needs a viewBox from 0 0 and a ground (its first <rect>'s fill)")
    w, h = float(box.group(1)), float(box.group(2))
    inner = re.sub(r"<svg\b[^>]*>", (f'<svg x="{w * (1 - MASKABLE_SCALE) / 2:g}" y="{h * (1 - MASKABLE_SCALE) / 2:g}" '
                                     f'width="{w * MASKABLE_SCALE:g}" height="{h * MASKABLE_SCALE:g}" '
                                     f'viewBox="0 0 {w:g} {h:g}">'), svg, count=1)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" viewBox="0 0 {w:g} {h:g}">'
            f'<rect width="{w:g}" height="{h:g}" fill="{ground.group(1)}"/>{inner}</svg>')


def page_description(shell_text):
    """The page's description as the page shows it in Romanian: its catalog's text (po/ro.po, Romanian as
    it is written, with its letters), which the page puts in at load; the markup's own where the catalog
    lacks it."""
    found = re.findall(r'<meta name="description" content="([^"]*)"', shell_text)
    if len(found) != 1:
        sys.exit('web_site.py: web/pisica.html must hold one <meta name="description" content="...">')
    source = html.unescape(found[0])
    catalog = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "po", "ro.po")
    for entry in polib.pofile(catalog, encoding="utf-8") if os.path.exists(catalog) else []:
        if entry.msgid == source and entry.msgstr and not entry.fuzzy and not entry.obsolete:
            return entry.msgstr
    return source


def render(rsvg_convert, svg_path, size, output):
    subprocess.run([rsvg_convert, "--width", str(size), "--height", str(size), svg_path, "--output", output],
                   check=True)


def site_options(parser):
    parser.add_argument("--worker", required=True)
    parser.add_argument("--icon", required=True)
    parser.add_argument("--rsvg-convert", required=True)
    parser.add_argument("--copy", nargs="+", default=[])


def main(argv):
    args = arguments(__doc__.rsplit("Usage: ", 1)[1], site_options).parse_args(argv[1:])
    version = args.version
    output = os.path.abspath(args.output)
    parent = os.path.dirname(output)
    os.makedirs(parent, exist_ok=True)
    work = tempfile.mkdtemp(prefix=".site-", dir=parent)
    try:
        shell_text, js, wasm, window = inputs(args)
        page = make_page(shell_text, js, wasm, version, window, head=HEAD, allow=ALLOW, shell=args.shell)
        manifest = dict(MANIFEST, description=page_description(shell_text))
        with open(os.path.join(work, "index.html"), "w", encoding="utf-8", newline="\n") as f:
            f.write(page)
        with open(os.path.join(work, "manifest.webmanifest"), "w", encoding="utf-8", newline="\n") as f:
            json.dump(manifest, f, ensure_ascii=False, indent=2)
            f.write("\n")

        icon = args.icon
        render(args.rsvg_convert, icon, 192, os.path.join(work, "icon-192.png"))
        render(args.rsvg_convert, icon, 512, os.path.join(work, "icon-512.png"))
        with open(icon, encoding="utf-8") as f:
            bleed = os.path.join(work, "full-bleed.svg")
            with open(bleed, "w", encoding="utf-8") as g:
                g.write(full_bleed(f.read()))
        render(args.rsvg_convert, bleed, 512, os.path.join(work, "icon-maskable.png"))
        render(args.rsvg_convert, bleed, 180, os.path.join(work, "apple-touch-icon.png"))
        os.remove(bleed)
        with open(os.path.join(work, "robots.txt"), "w", encoding="utf-8", newline="\n") as f:
            f.write(ROBOTS)
        for copied in args.copy:
            shutil.copyfile(copied, os.path.join(work, os.path.basename(copied)))

        # The worker knows every file by its SHA-256, and its cache is named by them all.
        files = {}
        for name in sorted(os.listdir(work)):
            with open(os.path.join(work, name), "rb") as f:
                files[name] = hashlib.sha256(f.read()).hexdigest()
        whole = hashlib.sha256("".join(f"{n} {h}\n" for n, h in files.items()).encode()).hexdigest()
        with open(args.worker, encoding="utf-8") as f:
            worker = f.read()
        if worker.count("{{{ SITE }}}") != 1:
            sys.exit(f"web_site.py: {args.worker} must hold {{{{{{ SITE }}}}}} once")
        site = json.dumps({"version": version, "cache": whole[:16], "files": files}, indent=2)
        with open(os.path.join(work, "sw.js"), "w", encoding="utf-8", newline="\n") as f:
            f.write(worker.replace("{{{ SITE }}}", site))

        os.chmod(work, 0o755)
        if os.path.isdir(output):
            shutil.rmtree(output)
        os.rename(work, output)
    except BaseException:
        shutil.rmtree(work, ignore_errors=True)
        raise


if __name__ == "__main__":
    main(sys.argv)
