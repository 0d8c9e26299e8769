#!/usr/bin/env bash
# po.sh — the game's catalogs, as gettext makes them. The texts are written in Romanian in the C++ (tr(),
# N_()) and in the page's script (tr()); xgettext gathers them into the template, po/pisica.pot, and
# msgmerge brings each language's catalog, po/LL.po, up to it.
#
# xgettext reads JavaScript, not HTML: scripts/page_texts.py gives it the page's script and its translated
# markup. Its JavaScript reader can lose its way at a template literal's substitution and then miss every
# text after it, silently: page_texts.py refuses a page that writes one.
#
# The packages' texts join them: the desktop entry (xgettext's Desktop reader), the metainfo (its rules
# for MetaInfo, found by the file's name), and the name of each language's desktop action
# (cmake/languages.py).
#
# usage: po.sh pot OUT.pot   the template, as the sources have it now, into OUT.pot
#        po.sh update        po/pisica.pot written again, and every po/LL.po merged with it (the texts
#                            that changed come out fuzzy, new ones untranslated: a translator's work)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

pot() {
    local out=$1 tmp
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' RETURN
    cd "$root"
    # The sources in a fixed order, named from the repository's root, so that the template is the same
    # wherever it is made.
    # C_("heard", text) marks a drawn text's heard form, auzit_n("heard", text, text, n) one with a number.
    xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=tr --keyword=N_ --keyword=C_:1c,2 \
        --keyword=auzit_n:1c,2,3 --add-comments=TRANSLATORS: \
        --package-name=pisica --sort-by-file --no-wrap --add-location=file \
        --output="$tmp/cpp.pot" $(ls src/*.cpp | LC_ALL=C sort) 2> >(grep -v -e msgid-bugs-address -e "If you are using a 'Makevars'" -e "the MSGID_BUGS_ADDRESS" -e "specify an --msgid-bugs-address" >&2)
    # The page: its markup's texts (page_texts.py gives them as the script xgettext reads, each on its
    # element's line) and its scripts, joined to the C++'s texts, so that a text both ask for is one entry
    # with both references.
    # The page's scripts are the parts its markup names, as the build writes them into it.
    local scripts
    mapfile -t scripts < <(python3 "$root/cmake/web_page.py" --parts web/pisica.html | grep '\.js$')
    [ ${#scripts[@]} -gt 0 ] || { echo "po.sh: no script in web/pisica.html" >&2; return 1; }
    python3 "$root/scripts/page_texts.py" web/pisica.html "${scripts[@]}" >"$tmp/pisica.html.js"
    (cd "$tmp" && xgettext --from-code=UTF-8 --language=JavaScript --keyword= --keyword=tr --keyword=N_ \
        --add-comments=TRANSLATORS: --sort-by-file --no-wrap --add-location=file --join-existing \
        --output=cpp.pot pisica.html.js)
    sed -i '/^#: /s|pisica\.html\.js|web/pisica.html|g' "$tmp/cpp.pot"
    xgettext --from-code=UTF-8 --language=JavaScript --keyword= --keyword=tr --keyword=N_ \
        --add-comments=TRANSLATORS: --sort-by-file --no-wrap --add-location=file --join-existing \
        --output="$tmp/cpp.pot" "${scripts[@]}"
    # The packages' texts. The metainfo's template is read under the name its rules are found by.
    cp packaging/linux/pisica.metainfo.xml.in "$tmp/pisica.metainfo.xml"
    xgettext --from-code=UTF-8 --language=Desktop --no-wrap --add-location=file --join-existing \
        --output="$tmp/cpp.pot" packaging/linux/pisica.desktop.in
    xgettext --from-code=UTF-8 --language=Python --keyword= --keyword=N_ --add-comments=TRANSLATORS: \
        --no-wrap --add-location=file --join-existing --output="$tmp/cpp.pot" cmake/languages.py
    (cd "$tmp" && xgettext --from-code=UTF-8 --no-wrap --add-location=file --join-existing --output=cpp.pot \
        pisica.metainfo.xml)
    sed -i '/^#: /s|\bpisica\.metainfo\.xml\b|packaging/linux/pisica.metainfo.xml.in|g' "$tmp/cpp.pot"
    # No date: the template changes only when a text does.
    sed -e '/^"POT-Creation-Date:/d' -e '1,4d' "$tmp/cpp.pot" >"$tmp/body.pot"
    { printf '%s\n' "# The texts of pisica, written in Romanian in its C++ and in its page: the msgids of every" \
        "# catalog, po/LL.po. Made by scripts/po.sh update; do not edit." "# This file is distributed under the same license as the pisica package."
      cat "$tmp/body.pot"; } >"$out"
}

case ${1:-} in
    pot) [ $# -eq 2 ] || { sed -n '/^# usage:/,/^set /{/^#/p}' "$0" >&2; exit 2; }; pot "$2" ;;
    update)
        pot "$root/po/pisica.pot"
        for po in "$root"/po/*.po; do
            msgmerge --quiet --update --backup=none --no-wrap --add-location=file "$po" "$root/po/pisica.pot"
        done ;;
    *) sed -n '/^# usage:/,/^set /{/^#/p}' "$0" >&2; exit 2 ;;
esac
