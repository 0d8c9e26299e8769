#!/usr/bin/env python3
"""Cuts the embedded face down to what the graphics layer draws, and renames it.

The layer draws UTF-8 texts, one glyph a character, with stb_truetype, which reads the outlines
(glyf, loca), the metrics (hmtx, hhea, head, maxp) and the character map (cmap), and no hinting,
kerning or layout table. What it draws is Latin-1 (the game's own texts, and a key's echo, its byte's
Latin-1 character) and the catalogs' translations of the texts drawn on the canvas (those whose
references name a file given with --canvas; without it, every translation): the face keeps those
characters, so that a new catalog brings its own letters and nothing else grows. Romanian's catalog
draws nothing (the canvas draws the msgids), nor does a heard form. The face's licence (SIL OFL 1.1, Reserved Font
Name "Liberation") wants a modified face to carry another name, so the subset is "Pisica Sans".

Usage: subset_face.py INPUT.ttf OUTPUT.ttf [--canvas SRC... --] [LL.po...]
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

from catalogs import code_of, drawn, translations

FAMILY = "Pisica Sans"
STYLE = "Regular"
POSTSCRIPT = "PisicaSans-Regular"


def cut(face, characters):
    options = subset.Options()
    options.hinting = False          # stb_truetype never runs the instructions
    options.notdef_outline = True    # a character with no glyph still draws the .notdef box
    options.glyph_names = False
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]  # copyright, names, version, licence
    options.name_languages = ["*"]
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "kern", "FFTM", "gasp"]
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=sorted(set(range(0x100)) | characters))
    cutter.subset(face)


def rename(face):
    version = face["name"].getDebugName(5) or ""
    names = {
        1: FAMILY,
        2: STYLE,
        3: f"{FAMILY} {STYLE}; {version}",
        4: f"{FAMILY} {STYLE}",
        6: POSTSCRIPT,
    }
    for record in face["name"].names:
        if record.nameID in names:
            record.string = names[record.nameID]


def main(argv):
    if len(argv) < 3:
        sys.exit("usage: subset_face.py INPUT.ttf OUTPUT.ttf [--canvas SRC... --] [LL.po...]")
    catalogs, canvas = argv[3:], None
    if catalogs[:1] == ["--canvas"]:
        if "--" not in catalogs:
            sys.exit("usage: subset_face.py INPUT.ttf OUTPUT.ttf [--canvas SRC... --] [LL.po...]")
        end = catalogs.index("--")
        canvas, catalogs = set(catalogs[1:end]), catalogs[end + 1:]
    characters = {ord(c) for path, entries in translations(catalogs) for e in entries
                  if drawn(code_of(path), e, canvas if canvas is not None else e["refs"]) for c in e["msgstr"]}
    face = TTFont(argv[1])
    cut(face, characters)
    rename(face)
    face.save(argv[2])


if __name__ == "__main__":
    main(sys.argv)
