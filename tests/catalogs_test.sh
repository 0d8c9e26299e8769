#!/usr/bin/env bash
# catalogs_test.sh — the catalogs (po/) as translators' tools and the build read them:
#   - msgfmt --check passes on every catalog, po/LL.po;
#   - po/pisica.pot holds exactly the texts of the sources as xgettext gathers them now (scripts/po.sh pot);
#   - every catalog translates every one of them: none missing, fuzzy or left untranslated (msgcmp);
#   - the build refuses a catalog whose canvas text the face cannot draw, or whose format differs from
#     its Romanian text's, naming it (cmake/catalogs.py).
# usage: catalogs_test.sh FACE.ttf PYTHON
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

# What the build must refuse, each a one-entry catalog: the message it names, and its exit status 1.
refused() {
    local name=$1 entry=$2 want=$3 out
    printf '%s\n' 'msgid ""' 'msgstr ""' '"Content-Type: text/plain; charset=UTF-8\n"' '' "$entry" >"$work/xx.po"
    out=$("$python" "$root/cmake/catalogs.py" --face "$face" --cpp "$work/c.cpp" --canvas src/game.cpp -- \
        "$work/xx.po" 2>&1)
    [ $? -eq 1 ] || fail "$name: the build went on"
    [[ $out == *"$want"* ]] || fail "$name: the message '$out' does not say '$want'"
}
refused "a letter beyond Latin-1" $'#: src/game.cpp:41\nmsgid "Ghiceste unde am ascuns pisica!"\nmsgstr "Ghicește"' \
    "xx.po:5: the face cannot draw 'ș' (U+0219)"
refused "a sign beyond Latin-1" $'#: src/game.cpp:41\nmsgid "R A D U"\nmsgstr "R A D U \xe2\x82\xac"' "(U+20AC)"
refused "a format changed" $'#: src/check.cpp:37\nmsgid "  %d din 9 numere din fisier"\nmsgstr "  %s of 9"' \
    "must have the same % directives"
# The same letters are fine where no face draws them: on standard output and error, and in the page.
printf '%s\n' 'msgid ""' 'msgstr ""' '' $'#: src/check.cpp:37\nmsgid "respecta sugestia"\nmsgstr "respectă"' >"$work/xx.po"
"$python" "$root/cmake/catalogs.py" --face "$face" --cpp "$work/c.cpp" --canvas src/game.cpp -- "$work/xx.po" ||
    fail "a letter beyond Latin-1 in a text the face does not draw was refused"

# A page whose script xgettext would stop reading: a template literal with a substitution, after a "<<"
# and inside a block, before a text. The page's texts are refused, naming the line, rather than cut short.
printf '%s\n' '<script>' 'x = 1 << k;' '{' '  const n = `${k}`;' '}' 'tr("Pisica");' '</script>' >"$work/page.html"
out=$("$python" "$root/scripts/page_texts.py" "$work/page.html" 2>&1 >/dev/null)
[ $? -eq 1 ] && [[ $out == "$work/page.html:4: a template literal"* ]] ||
    fail "a template literal with a substitution in the page was not refused: '$out'"
printf '%s\n' '<script>' '// a `${k}` in a comment is no code' 'tr("Pisica");' '</script>' >"$work/page.html"
"$python" "$root/scripts/page_texts.py" "$work/page.html" >/dev/null || fail "a comment that shows \${...} was refused"

[ $failed -eq 0 ] && echo "catalogs: ${#catalogs[@]} catalog(s) whole and checked"
exit $failed
