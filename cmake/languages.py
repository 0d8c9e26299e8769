#!/usr/bin/env python3
"""What the packages offer of each language, from the catalogs (po/LL.po) alone.

Each catalog is compiled by msgfmt (which refuses a broken one) and read back with Python's own gettext,
so that no reader of ours stands between a translator and the packages. For each language:

  - desktop: the desktop entry ENTRY_IN (already translated by msgfmt --desktop) gains an action that
    starts the game in that language, named in that language ("Play in English"), written to ENTRY_OUT;
    after them two actions that are no language, the game in Romanian with its voice on ("voce", pisica
    --voice) and with a switch's scan and the voice ("buton", pisica --switch --voice), each named in
    Romanian and in each catalog's language as the entry's other texts are;
  - nsis: the installer's Start-menu shortcut, "pisica (English)", named by the language's own name,
    and its removal, as two NSIS macros in OUT.nsh (UTF-8 with its mark, as makensis reads it);
  - man: the manual's list of the known languages, each code with its own name, Romanian first, in
    place of the line '.\\" the known languages' of PAGE_IN.

usage: languages.py desktop MSGFMT ENTRY_IN ENTRY_OUT LL.po...
       languages.py nsis MSGFMT OUT.nsh LL.po...
       languages.py man MSGFMT PAGE_IN PAGE_OUT LL.po...
"""
import gettext
import os
import subprocess
import sys
import tempfile


def N_(text):
    return text


# TRANSLATORS: the desktop menu's action that starts the game in this catalog's language, said in that
# language, as a player of it would look for it: "Play in English".
PLAY_IN = N_("Joacă în română")
# TRANSLATORS: the desktop menu's action that starts the game, in Romanian, with its voice reading the
# screens aloud from the start (pisica --voice); say that the game is in Romanian: "Play in Romanian with
# the voice on".
WITH_VOICE = N_("Joacă cu voce")
# TRANSLATORS: the desktop menu's action that starts the game, in Romanian, for a player with one big
# button (a switch): the choices light up one by one and are said aloud (pisica --switch --voice); say
# that the game is in Romanian.
WITH_SWITCH = N_("Joacă cu un buton")
# The catalogs' own name of their language (the page offers each language by it).
OWN_NAME = "Română"
# Romanian's catalog (po/ro.po) gives the texts as Romanian is written; Romanian is the default, so it
# needs no action, shortcut or line of its own.
SOURCE = "ro"


def catalogs(msgfmt, paths):
    """(code, gettext) for each catalog, in the order of their codes; Romanian's with the code "ro"."""
    found = []
    with tempfile.TemporaryDirectory() as work:
        for path in sorted(paths, key=os.path.basename):
            code = os.path.splitext(os.path.basename(path))[0]
            mo = os.path.join(work, code + ".mo")
            subprocess.run([msgfmt, "--check", "-o", mo, path], check=True)
            with open(mo, "rb") as f:
                found.append((code, gettext.GNUTranslations(f).gettext))
    return found


def said(code, text, translated):
    """A catalog's translation of text; a language whose catalog lacks it cannot be offered."""
    if translated == text:
        sys.exit(f"po/{code}.po: \"{text}\" is not translated; the packages offer each language by it")
    return translated


def desktop(msgfmt, entry_in, entry_out, paths):
    with open(entry_in, encoding="utf-8") as f:
        entry = f.read().rstrip("\n").split("\n")
    langs = [(code, gt) for code, gt in catalogs(msgfmt, paths) if code != SOURCE]
    actions = [f"Actions={''.join(code + ';' for code, _ in langs)}voce;buton;"]
    # The Actions key belongs to the main group, the template's only one.
    if any(line.startswith("Actions=") for line in entry) or [l for l in entry if l.startswith("[")] != ["[Desktop Entry]"]:
        sys.exit(f"{entry_in}: a desktop entry of one group, without actions of its own, is expected")
    entry += actions
    for code, gt in langs:
        entry += ["", f"[Desktop Action {code}]", f"Name={said(code, PLAY_IN, gt(PLAY_IN))}",
                  f"Exec=pisica --lang {code} %f"]
    # The voice's action: its name as the template's keys are translated, Name[LL] beside Name.
    entry += ["", "[Desktop Action voce]", f"Name={WITH_VOICE}"]
    entry += [f"Name[{code}]={said(code, WITH_VOICE, gt(WITH_VOICE))}" for code, gt in langs]
    entry += ["Exec=pisica --voice %f"]
    # One switch: the choices lit one by one and said aloud.
    entry += ["", "[Desktop Action buton]", f"Name={WITH_SWITCH}"]
    entry += [f"Name[{code}]={said(code, WITH_SWITCH, gt(WITH_SWITCH))}" for code, gt in langs]
    entry += ["Exec=pisica --switch --voice %f"]
    with open(entry_out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(entry) + "\n")


def nsis(msgfmt, out, paths):
    langs = [(code, said(code, OWN_NAME, gt(OWN_NAME))) for code, gt in catalogs(msgfmt, paths) if code != SOURCE]
    lines = ["; Made by cmake/languages.py from the catalogs; do not edit.",
             "; The shortcut's working folder is the output path at the time it is made: the game's folder.",
             "!macro PISICA_LANGUAGE_SHORTCUTS"]
    for code, name in langs:
        lines.append(f'    CreateShortcut "$SMPROGRAMS\\pisica ({name}).lnk" "$INSTDIR\\pisica.exe" "--lang {code}" '
                     f'"$INSTDIR\\pisica.exe" 0')
    lines += ["!macroend", "!macro PISICA_LANGUAGE_SHORTCUTS_REMOVE"]
    for code, name in langs:
        lines.append(f'    Delete "$SMPROGRAMS\\pisica ({name}).lnk"')
    lines.append("!macroend")
    with open(out, "w", encoding="utf-8-sig", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def man(msgfmt, page_in, page_out, paths):
    langs = [("ro", OWN_NAME + ", the default")]
    langs += [(code, said(code, OWN_NAME, gt(OWN_NAME))) for code, gt in catalogs(msgfmt, paths) if code != SOURCE]
    # roff: each code in bold, its name after it; the names' letters as they are (man-db reads the page
    # as UTF-8).
    listed = ",\n".join(f".B {code}\n({name})" for code, name in langs) + "."
    with open(page_in, encoding="utf-8") as f:
        page = f.read().split("\n")
    mark = '.\\" the known languages'
    if page.count(mark) != 1:
        sys.exit(f"{page_in}: no line '{mark}' to fill in")
    with open(page_out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(listed if line == mark else line for line in page))


def main(argv):
    if len(argv) >= 4 and argv[1] == "desktop" and len(argv) >= 5:
        desktop(argv[2], argv[3], argv[4], argv[5:])
    elif len(argv) >= 4 and argv[1] == "nsis":
        nsis(argv[2], argv[3], argv[4:])
    elif len(argv) >= 5 and argv[1] == "man":
        man(argv[2], argv[3], argv[4], argv[5:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
