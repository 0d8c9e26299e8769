#!/usr/bin/env bash
# catalogs_test.sh — the catalogs (po/) as translators' tools and the build read them:
#   - msgfmt --check passes on every catalog, po/LL.po;
#   - po/pisica.pot holds exactly the texts of the sources as xgettext gathers them now (scripts/po.sh pot);
#   - every catalog translates every one of them: none missing, fuzzy or left untranslated (msgcmp);
#   - the build reads every live entry of a catalog whatever obsolete ones (#~) stand around it, refuses a
#     catalog whose canvas text the source face cannot draw, or whose format differs from its Romanian
#     text's, naming it (cmake/catalogs.py);
#   - Romanian's catalog gives tr() the texts off the canvas, and its canvas texts as what is heard of
#     them; a heard form (context "heard") is found by the text as its language draws it, and its plural
#     forms are as many as its Plural-Forms says;
#   - the embedded face follows the catalogs: a catalog's drawn letters are in it, and only those beyond
#     Latin-1; Romanian's and the heard forms' letters are drawn by no one (cmake/subset_face.py);
#   - the page's scripts are the parts its markup names, and a part the build cannot write in is refused.
# usage: catalogs_test.sh SOURCE_FACE.ttf PYTHON
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
face=$1 python=${2:-python3}
for tool in msgfmt msgcmp xgettext msgcat; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool: bash scripts/deps.sh build (gettext)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

catalogs=("$root"/po/*.po)
[ -e "${catalogs[0]}" ] || fail "no catalog in po/"
for po in "${catalogs[@]}"; do
    msgfmt --check --statistics -o /dev/null "$po" || fail "msgfmt --check ${po#$root/}"
done

bash "$root/scripts/po.sh" pot "$work/now.pot" || fail "scripts/po.sh pot"
msgcmp --use-untranslated "$root/po/pisica.pot" "$work/now.pot" ||
    fail "po/pisica.pot lacks texts of the sources: scripts/po.sh update"
msgcmp --use-untranslated "$work/now.pot" "$root/po/pisica.pot" ||
    fail "po/pisica.pot holds texts the sources no longer have: scripts/po.sh update"
for po in "${catalogs[@]}"; do
    # Without --use-fuzzy and --use-untranslated, a fuzzy or empty entry counts as missing.
    msgcmp "$po" "$work/now.pot" || fail "${po#$root/} lacks a translation, or has one fuzzy or empty"
done

header() { printf '%s\n' 'msgid ""' 'msgstr ""' '"Content-Type: text/plain; charset=UTF-8\n"' ''; }
catalogs_py() { "$python" "$root/cmake/catalogs.py" --face "$face" --cpp "$work/c.cpp" --canvas src/game.cpp -- "$@"; }

# Obsolete entries, as msgmerge leaves them when a text changes, at the head, in the middle and at the end:
# every live text is still given, and no obsolete one.
{ header
  printf '%s\n' '#~ msgid "Runda veche"' '#~ msgstr "Old round"' '' \
      '#: src/game.cpp' 'msgid "R A D U"' 'msgstr "R A D U!"' '' \
      '#, fuzzy' '#~| msgid "Ghiceste"' '#~ msgid "Ghiceste unde"' '#~ msgstr "Guess where"' '' \
      '#: src/game.cpp' 'msgid "Tabla de joc este de 3x3"' 'msgstr "The board is 3x3"' '' \
      '#: src/check.cpp' 'msgid "respecta sugestia"' 'msgstr "follows the hint"' '' \
      '#~ msgid "Sfarsit"' '#~ msgstr "The end"'
} >"$work/xx.po"
catalogs_py "$work/xx.po" || fail "a catalog with obsolete entries was refused"
for pair in '"R A D U", "R A D U!"' '"Tabla de joc este de 3x3", "The board is 3x3"' \
    '"respecta sugestia", "follows the hint"'; do
    grep -qF "{$pair}" "$work/c.cpp" || fail "obsolete entries: {$pair} was lost"
done
grep -qF '{"xx", texte_xx, 3, auzite_xx, 0,' "$work/c.cpp" || fail "obsolete entries: not exactly the 3 live texts: $(cat "$work/c.cpp")"

# Romanian, the msgids' own language: a canvas text is left to tr() as it is drawn (the msgid), and heard
# as written; a text off the canvas is given with its letters; a heard form wins over the written one.
# Another language's heard form is found by its own drawn text; plural forms with their rule.
plural_header() { printf '%s\n' 'msgid ""' 'msgstr ""' '"Content-Type: text/plain; charset=UTF-8\n"' "\"Plural-Forms: $1\\n\"" ''; }
{ plural_header 'nplurals=3; plural=(n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2);'
  printf '%s\n' '#: src/game.cpp' 'msgid " Prima runda "' 'msgstr "Prima rundă"' '' \
      '#: src/game.cpp' 'msgid "R A D U"' 'msgstr "R A D U"' '' \
      '#: src/game.cpp' 'msgctxt "heard"' 'msgid "R A D U"' 'msgstr "Radu"' '' \
      '#: src/game.cpp' '#, c-format' 'msgctxt "heard"' 'msgid "%d puncte"' 'msgid_plural "%d puncte"' \
      'msgstr[0] "%d punct"' 'msgstr[1] "%d puncte"' 'msgstr[2] "%d de puncte"' '' \
      '#: src/main.cpp' 'msgid "Vocea e pornita"' 'msgstr "Vocea e pornită"'
} >"$work/ro.po"
{ header
  printf '%s\n' '#: src/game.cpp' 'msgid "R A D U"' 'msgstr "R. A. D. U."' '' \
      '#: src/game.cpp' 'msgctxt "heard"' 'msgid "R A D U"' 'msgstr "Radu"'
} >"$work/xx.po"
catalogs_py "$work/ro.po" "$work/xx.po" || fail "Romanian's catalog, or a heard form, was refused"
for line in 'static const Traducere texte_ro[] = {' '    {"Vocea e pornita", "Vocea e pornit\304\203"},' \
    'static const Traducere auzite_ro[] = {' '    {" Prima runda ", "Prima rund\304\203"},' '    {"R A D U", "Radu"},' \
    'static const Traducere plurale_ro[] = {' '    {"%d puncte", "%d punct\000%d puncte\000%d de puncte\000"},' \
    '    {"ro", texte_ro, 1, auzite_ro, 2, plurale_ro, 1, forma_ro},' \
    'static const Traducere auzite_xx[] = {' '    {"R. A. D. U.", "Radu"},' '    {"xx", texte_xx, 1, auzite_xx, 1,'; do
    grep -qF -- "$line" "$work/c.cpp" || fail "Romanian and heard forms: no '$line' in: $(cat "$work/c.cpp")"
done
grep -qF 'static int forma_ro(unsigned long n) { return static_cast<int>((n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2)); }' "$work/c.cpp" ||
    fail "Romanian's plural rule was not written: $(grep forma_ro "$work/c.cpp")"
# The face draws none of Romanian's letters, nor a heard form's: cut for these two catalogs, it holds
# Latin-1 alone; the canvas text of another language brings its letters.
"$python" "$root/cmake/subset_face.py" "$face" "$work/ro.ttf" --canvas src/game.cpp -- "$work/ro.po" "$work/xx.po" ||
    fail "subset_face.py failed on Romanian's catalog"

# What the build must refuse, each a one-entry catalog: the message it names, and its exit status 1.
refused() {
    local name=$1 entry=$2 want=$3 out
    { header; printf '%s\n' "$entry"; } >"$work/xx.po"
    out=$(catalogs_py "$work/xx.po" 2>&1)
    [ $? -eq 1 ] || fail "$name: the build went on"
    [[ $out == *"$want"* ]] || fail "$name: the message '$out' does not say '$want'"
}
refused "a letter the source face lacks" $'#: src/game.cpp:41\nmsgid "Ghiceste unde am ascuns pisica!"\nmsgstr "Ghicește 猫"' \
    "xx.po:5: the face cannot draw '猫' (U+732B)"
refused "a sign the source face lacks" $'#: src/game.cpp:41\nmsgid "R A D U"\nmsgstr "R A D U \xf0\x9f\x90\xb1"' "(U+1F431)"
refused "a format changed" $'#: src/check.cpp:37\nmsgid "  %d din 9 numere din fisier"\nmsgstr "  %s of 9"' \
    "must have the same % directives"
refused "a context of another kind" $'#: src/game.cpp\nmsgctxt "menu"\nmsgid "R A D U"\nmsgstr "Radu"' \
    'the only context of the game'"'"'s catalogs is "heard"'
refused "a plural form's format changed" $'#: src/game.cpp\n#, c-format\nmsgctxt "heard"\nmsgid "%d puncte"\nmsgid_plural "%d puncte"\nmsgstr[0] "%d point"\nmsgstr[1] "points"' \
    '"points" must have the same % directives'
refused "a plural that is not heard" $'#: src/game.cpp\nmsgid "%d puncte"\nmsgid_plural "%d puncte"\nmsgstr[0] "%d point"\nmsgstr[1] "%d points"' \
    "only a heard text has plural forms"
# The same letters are fine where no face draws them: on standard output and error, and in the page.
{ header; printf '%s\n' $'#: src/check.cpp:37\nmsgid "respecta sugestia"\nmsgstr "respectă 猫"'; } >"$work/xx.po"
catalogs_py "$work/xx.po" || fail "a letter the face lacks in a text the face does not draw was refused"

# The face follows the catalogs: a catalog with a Cyrillic and a Greek letter on the canvas brings both
# into the cut face, and the texts are written as UTF-8; without it, the face holds Latin-1 alone.
{ header; printf '%s\n' '#: src/game.cpp' 'msgid "Linia ="' 'msgstr "Рядок Ω ="'; } >"$work/xx.po"
catalogs_py "$work/xx.po" || fail "a Cyrillic and a Greek letter on the canvas were refused"
grep -qF '{"Linia =", "\320\240\321\217\320\264\320\276\320\272 \316\251 ="}' "$work/c.cpp" ||
    fail "the canvas text was not written as UTF-8: $(cat "$work/c.cpp")"
beyond() {  # the characters beyond Latin-1 of a cut face, as U+XXXX words
    "$python" - "$1" <<'PY'
import sys
from fontTools.ttLib import TTFont
print(" ".join(f"U+{c:04X}" for c in sorted(TTFont(sys.argv[1]).getBestCmap()) if c > 0xFF))
PY
}
"$python" "$root/cmake/subset_face.py" "$face" "$work/with.ttf" "$work/xx.po" &&
    "$python" "$root/cmake/subset_face.py" "$face" "$work/without.ttf" ||
    fail "subset_face.py failed"
[ "$(beyond "$work/with.ttf")" = "U+03A9 U+0420 U+0434 U+043A U+043E U+044F" ] ||
    fail "the face cut for the catalog holds '$(beyond "$work/with.ttf")' beyond Latin-1"
[ -z "$(beyond "$work/without.ttf")" ] || fail "the face cut for no catalog holds '$(beyond "$work/without.ttf")'"
[ -z "$(beyond "$work/ro.ttf")" ] || fail "the face cut for Romanian's catalog and a heard form holds '$(beyond "$work/ro.ttf")'"

# A page script that xgettext would stop reading: a template literal with a substitution, after a "<<"
# and inside a block, before a text. The page's texts are refused, naming the line, rather than cut short.
printf '%s\n' '<p data-tr="text">Pisica</p>' >"$work/page.html"
printf '%s\n' 'x = 1 << k;' '{' '  const n = `${k}`;' '}' 'tr("Pisica");' >"$work/page.js"
out=$("$python" "$root/scripts/page_texts.py" "$work/page.html" "$work/page.js" 2>&1 >/dev/null)
[ $? -eq 1 ] && [[ $out == "$work/page.js:3: a template literal"* ]] ||
    fail "a template literal with a substitution in the page was not refused: '$out'"
printf '%s\n' '// a `${k}` in a comment is no code' 'tr("Pisica");' >"$work/page.js"
"$python" "$root/scripts/page_texts.py" "$work/page.html" "$work/page.js" >/dev/null ||
    fail "a comment that shows \${...} was refused"

# The page's scripts reach xgettext as the build writes them into the page: the parts its markup names
# (web_page.py --parts). A script or a style the build cannot write in is refused, naming it, rather than
# left outside the page, where its policy would block it.
printf '%s\n' '<link rel="stylesheet" href="a.css">' '<script src="b-2.js"></script>' >"$work/shell.html"
out=$("$python" "$root/cmake/web_page.py" --parts "$work/shell.html")
[ "$out" = "$work/a.css"$'\n'"$work/b-2.js" ] || fail "web_page.py --parts: '$out'"
for part in '<script src="my_part.js"></script>' '<script src="sub/b.js"></script>' '<script src="b.js" defer></script>' \
    '<link rel="stylesheet" href="https://example.org/a.css">'; do
    printf '%s\n' '<p>Pisica</p>' "$part" >"$work/shell.html"
    out=$("$python" "$root/cmake/web_page.py" --parts "$work/shell.html" 2>&1)
    [ $? -eq 1 ] && [[ $out == "web_page.py: $work/shell.html:2: ${part%%>*}>"* ]] ||
        fail "a part that cannot be written in was not refused: $part: '$out'"
done

[ $failed -eq 0 ] && echo "catalogs: ${#catalogs[@]} catalog(s) whole and checked"
exit $failed
