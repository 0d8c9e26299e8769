#!/usr/bin/env bash
# package_test.sh — what a Linux player installs: the tree that `cmake --install` lays, the .deb that
# `make package` makes and Debian's checkers pass, and the game started as its menu entry starts it.
#
# usage: package_test.sh --build BUILD_DIR --source SOURCE_DIR --xwin XWIN --headless PISICA_HEADLESS
#                        --artifacts DIR
#
# In a temporary directory, in order:
#   1. the icon's PNGs are the renders of its SVG (packaging/icon/render.sh makes them again)
#   2. cmake --install into a DESTDIR lays exactly the tree below, the program executable, the sample boards
#   3. cpack makes pisica_<version>_amd64.deb: section games, Depends from dpkg-shlibdeps, the same tree;
#      lintian reports no error and no warning
#   4. dpkg-deb -x into a root: desktop-file-validate passes the entry, appstreamcli validate --no-net the
#      metainfo, and the entry's icon is installed
#   5. the entry's Exec, started in its Path under Xvfb: the window's class is the entry's StartupWMClass,
#      it carries the icon, and it plays the scenarios of tests/scenarios.json that name the runner
#      "package" on the installed sample boards (window_test.sh SCENARIO --in --class)
#   6. "Open with" on a file: the entry's Exec with the file's path for %f, in its Path: the file's boards
#      are played, not the sample beside the game (the scenarios that name the runner "package.open_with");
#      the entry names no MIME type
#   7. the entry's actions, one for each catalog (po/LL.po), named in its language ("Play in English",
#      "Játék magyarul", "Грати українською"); each Exec is pisica --lang LL %f, and from the English one
#      the game plays the "package" scenarios in English; then "voce", pisica --voice %f, named "Joaca cu
#      voce", and "buton", pisica --switch --voice %f, named "Joacă cu un buton", each also in each
#      catalog's language as the entry's own texts are (Name[LL])
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../kit/skip.sh"

build= source= xwin= headless= artifacts=
while [ $# -gt 0 ]; do
    case $1 in
        --build) build=$2; shift 2 ;;
        --source) source=$2; shift 2 ;;
        --xwin) xwin=$2; shift 2 ;;
        --headless) headless=$2; shift 2 ;;
        --artifacts) artifacts=$2; shift 2 ;;
        *) sed -n '5,6p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
    esac
done
[ -d "$build" ] && [ -d "$source" ] || { echo "package_test.sh: --build and --source are needed" >&2; exit 2; }

id=ro.pisica.Pisica
tree="usr/games/pisica
usr/share/applications/$id.desktop
usr/share/doc/pisica/LICENSE
usr/share/doc/pisica/README.md
usr/share/doc/pisica/THIRD-PARTY-NOTICES.txt
usr/share/doc/pisica/changelog.gz
usr/share/doc/pisica/copyright
usr/share/doc/pisica/docs/final.png
usr/share/doc/pisica/docs/intro.png
usr/share/doc/pisica/docs/phone.png
usr/share/doc/pisica/docs/round.png
usr/share/games/pisica/matrice.in
usr/share/icons/hicolor/128x128/apps/$id.png
usr/share/icons/hicolor/16x16/apps/$id.png
usr/share/icons/hicolor/256x256/apps/$id.png
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/48x48/apps/$id.png
usr/share/icons/hicolor/64x64/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/man6/pisica.6.gz
usr/share/metainfo/$id.metainfo.xml"

fail() {
    echo "FAIL: $*"
    exit 1
}
step() { echo "--- $*"; }

E2E_DEPS="package package-checks" e2e_need rsvg-convert cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli

work=$(mktemp -d "${TMPDIR:-/tmp}/pisica-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

files_under() { (cd "$1" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort; }

step "1. the icon's PNGs are the renders of its SVG"
bash "$source/packaging/icon/render.sh" "$work/icons" || fail "render.sh failed"
for png in "$work"/icons/*.png; do
    cmp -s "$png" "$source/packaging/icon/${png##*/}" ||
        fail "packaging/icon/${png##*/} is not the render of pisica.svg: run packaging/icon/render.sh"
done

step "2. cmake --install into a DESTDIR"
DESTDIR="$work/destdir" cmake --install "$build" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
got=$(files_under "$work/destdir")
[ "$got" = "$(LC_ALL=C sort <<<"$tree")" ] || fail "the installed tree differs:
$(diff <(LC_ALL=C sort <<<"$tree") <(echo "$got"))"
[ -x "$work/destdir/usr/games/pisica" ] || fail "usr/games/pisica is not executable"
cmp -s "$work/destdir/usr/share/games/pisica/matrice.in" "$source/data/matrice.in" ||
    fail "the installed matrice.in is not the sample"

step "3. the .deb"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
version=$("$build/pisica" --version) || fail "pisica --version failed"
deb="$work/deb/pisica_${version#pisica }_amd64.deb"
[ -f "$deb" ] || fail "cpack made no $(basename "$deb"): $(ls "$work/deb")"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the section is '$(dpkg-deb -f "$deb" Section)', not games"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libsdl2-2.0-0* && $depends == *libc6* ]] || fail "Depends is '$depends': no libsdl2-2.0-0 and libc6"
echo "Depends: $depends"
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x failed"
got=$(files_under "$work/root")
[ "$got" = "$(LC_ALL=C sort <<<"$tree")" ] || fail "the .deb's tree differs:
$(diff <(LC_ALL=C sort <<<"$tree") <(echo "$got"))"
lintian --fail-on error,warning --display-level '>=warning' "$deb" 2>&1 | grep -v 'running with root privileges'
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian reports an error or a warning"

step "4. the desktop entry and the metainfo"
entry="$work/root/usr/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli rejects the metainfo"
# A key of the entry's main group; action LL KEY: of the action of language LL.
key() { sed -n "/^\[Desktop Entry\]/,/^\[/ s/^$1=//p" "$entry"; }
action() { sed -n "/^\[Desktop Action $1\]/,/^\[/ s/^$2=//p" "$entry"; }
exec_line=$(key Exec) path=$(key Path) class=$(key StartupWMClass) icon=$(key Icon)
[ "$icon" = "$id" ] && [ -f "$work/root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
    fail "the entry's Icon '$icon' is not the installed icon"
[ -d "$work/root$path" ] && [ -f "$work/root$path/matrice.in" ] || fail "the entry's Path '$path' holds no matrice.in"

step "5. the game as its menu entry starts it: Exec=$exec_line in Path=$path"
# A launcher drops the field code %f when no file is opened, as from the menu.
[ "$exec_line" = "pisica %f" ] || fail "Exec is '$exec_line', not 'pisica %f'"
read -r -a program <<<"${exec_line% %f}"
export PATH="$work/root/usr/games:$work/root/usr/bin:$PATH"
[ "$(command -v "${program[0]}")" = "$work/root/usr/games/pisica" ] ||
    fail "Exec '${program[0]}' is not the package's usr/games/pisica"
# entry RUNNER DATA [ARG...]: the game as the entry starts it, with ARGs, in its Path, plays the scenarios
# that name RUNNER, against the headless pictures of the boards in DATA.
entry() {
    local runner=$1 data=$2 scenario status
    shift 2
    for scenario in $(python3 "$source/tests/kit/scenarios.py" on "$runner"); do
        bash "$source/tests/e2e/window_test.sh" --wm none --name "$runner.$scenario" --xwin "$xwin" \
            --headless "$headless" --data "$data" --artifacts "$artifacts" --in "$work/root$path" \
            --class "$class" "$scenario" -- "${program[@]}" "$@"
        status=$?
        [ $status -ne 77 ] || exit 77
        [ $status -eq 0 ] || fail "the game started from its entry ($runner): $scenario"
    done
}
entry package "$source/data/matrice.in"

step "6. \"Open with\" on a file: Exec=$exec_line with the file for %f, in Path=$path"
[ -z "$(key MimeType)" ] || fail "the entry names MIME types: the game would claim every such file"
# Boards unlike the sample: every place right in rounds 1 and 2, none after.
mkdir -p "$work/Documente/Tablele clasei"
own="$work/Documente/Tablele clasei/tablele mele.in"
{ printf '0 %.0s' {1..18}; printf '7 %.0s' {1..27}; } >"$own"
entry package.open_with "$own" "$own"

step "7. the entry's actions, one a language, the voice's and the switch's: $(key Actions)"
codes=$(for po in "$source"/po/*.po; do basename "$po" .po; done | LC_ALL=C sort | tr '\n' ';')
[ "$(key Actions)" = "${codes}voce;buton;" ] ||
    fail "the entry's Actions are '$(key Actions)', not one a catalog, the voice's and the switch's: '${codes}voce;buton;'"
declare -A named=([en]="Play in English" [hu]="Játék magyarul" [uk]="Грати українською")
for code in ${codes//;/ }; do
    [ -z "${named[$code]:-}" ] || [ "$(action "$code" Name)" = "${named[$code]}" ] ||
        fail "the $code action's Name is '$(action "$code" Name)', not '${named[$code]}'"
    [ -n "$(action "$code" Name)" ] || fail "the $code action has no Name"
    [ "$(action "$code" Exec)" = "pisica --lang $code %f" ] ||
        fail "the $code action's Exec is '$(action "$code" Exec)', not 'pisica --lang $code %f'"
done
# The voice's action: the game in Romanian reading aloud, its name in every catalog's language.
[ "$(action voce Exec)" = "pisica --voice %f" ] || fail "the voice's action's Exec is '$(action voce Exec)'"
[ "$(action voce Name)" = "Joaca cu voce" ] || fail "the voice's action's Name is '$(action voce Name)'"
declare -A voiced=([en]="Play with the voice on" [hu]="Játék felolvasással" [uk]="Грати з озвученням")
for code in ${codes//;/ }; do
    said=$(action voce "Name\\[$code\\]")
    [ -n "$said" ] || fail "the voice's action has no Name[$code]"
    [ -z "${voiced[$code]:-}" ] || [ "$said" = "${voiced[$code]}" ] ||
        fail "the voice's action's Name[$code] is '$said', not '${voiced[$code]}'"
done
# The switch's action: the game in Romanian with the scan and the voice, its name in every catalog's.
[ "$(action buton Exec)" = "pisica --switch --voice %f" ] || fail "the switch's action's Exec is '$(action buton Exec)'"
[ "$(action buton Name)" = "Joacă cu un buton" ] || fail "the switch's action's Name is '$(action buton Name)'"
declare -A switched=([en]="Play with one button" [hu]="Játék egy gombbal" [uk]="Грати однією кнопкою")
for code in ${codes//;/ }; do
    said=$(action buton "Name\\[$code\\]")
    [ -n "$said" ] || fail "the switch's action has no Name[$code]"
    [ -z "${switched[$code]:-}" ] || [ "$said" = "${switched[$code]}" ] ||
        fail "the switch's action's Name[$code] is '$said', not '${switched[$code]}'"
done
# The same games in English: pisica-headless draws the references with --lang en as well (E2E_LANG).
program=(pisica)
E2E_LANG=en entry package "$source/data/matrice.in"
echo "passed"
