#!/usr/bin/env bash
# The two Windows downloads (make package-windows) under Wine, in a fresh prefix and a virtual X server
# under openbox:
#   - the zip, unpacked, holds the game and its files in one folder, and a whole game plays from there,
#     the window equal to pisica-headless's canvas at every wait;
#   - the installer, run with /S, puts the same files into Program Files\pisica, makes the Start-menu
#     shortcut that starts the game in that folder and one for each catalog's language (po/LL.po), named
#     by the language's own name ("pisica (Magyar)"), that starts it with --lang LL, and "pisica (cu
#     voce)" that starts it with --voice, and registers its uninstaller;
#   - the game started through that shortcut, as the Start menu starts it: no console window beside it,
#     the program's icon on its window, its intro, and its first round on the sample boards beside it;
#   - a file dropped on the shortcut: the game plays that file's boards;
#   - the uninstaller, run with /S, leaves no file, no shortcut and no registry key behind.
#
# Usage: package_test.sh ZIP SETUP VERSION PISICA_HEADLESS XWIN MATRICE_IN ARTIFACTS
# Needs: wine (64-bit), unzip, python3, and what the kit (../kit/kit.sh) needs.
set -uo pipefail

zip=$(realpath -m "$1") setup=$(realpath -m "$2") version=$3 headless=$(realpath "$4") data=$(realpath "$6")
here=$(dirname "$0")
source "$here/../kit/kit.sh"

e2e_begin wine.package "$7" "$(realpath "$5")"
[ -f "$zip" ] && [ -f "$setup" ] || e2e_skip "no $zip or $setup: make package-windows makes them"
E2E_DEPS=windows e2e_need unzip python3
play_setup "$headless" "$data" "$E2E_WORK/zip/pisica"
x_start openbox
wine_start "$E2E_WORK/prefix"

files=(CITESTE.txt LICENSE THIRD-PARTY-NOTICES.txt matrice.in pisica.exe)

# same_files DIR FILE...: DIR holds exactly these files.
same_files() {
    local dir=$1 got want
    shift
    got=$(cd "$dir" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | sort)
    want=$(printf '%s\n' "$@" | sort)
    [ "$got" = "$want" ] || e2e_fail "$dir holds [$(echo $got)], not [$(echo $want)]"
}

# The zip: one folder, the game's files in it, and a whole game played from there.
unzip -q "$zip" -d "$E2E_WORK/zip" || e2e_fail "unzip could not unpack $zip"
same_files "$E2E_WORK/zip" pisica
same_files "$E2E_WORK/zip/pisica" "${files[@]}"
tr -d '\r' <"$E2E_WORK/zip/pisica/matrice.in" | cmp -s - "$data" || e2e_fail "the zip's matrice.in is not the sample"
grep -q "SIL OPEN FONT LICENSE" "$E2E_WORK/zip/pisica/THIRD-PARTY-NOTICES.txt" ||
    e2e_fail "the zip's third-party notices do not hold the face's licence"
# The read-me, Romanian with its letters: UTF-8, marked so for every Notepad.
[ "$(head -c 3 "$E2E_WORK/zip/pisica/CITESTE.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    e2e_fail "the zip's CITESTE.txt does not start with UTF-8's byte order mark"
iconv -f UTF-8 -t UTF-8 "$E2E_WORK/zip/pisica/CITESTE.txt" >/dev/null 2>&1 || e2e_fail "the zip's CITESTE.txt is not UTF-8"
E2E_PROGRAM=(wine pisica.exe)
for scenario in $(scenarios on wine.zip); do play "$scenario"; done
e2e_log "ok   the zip: $(scenarios on wine.zip | paste -sd' ') played in its folder"

# The installer, silently.
wine "$setup" /S >"$E2E_WORK/setup.log" 2>&1 || { cat "$E2E_WORK/setup.log"; e2e_fail "the installer failed"; }
installed="$WINEPREFIX/drive_c/Program Files/pisica"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/pisica.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\pisica'
[ -d "$installed" ] || e2e_fail "nothing in Program Files\\pisica"
same_files "$installed" "${files[@]}" uninstall.exe
for f in "${files[@]}"; do
    cmp -s "$installed/$f" "$E2E_WORK/zip/pisica/$f" || e2e_fail "the installed $f is not the zip's"
done
[ -f "$shortcut" ] || e2e_fail "no Start-menu shortcut"
said=$(python3 "$here/lnk.py" "$shortcut") || e2e_fail "cannot read the shortcut"
[ "$said" = $'target C:\\Program Files\\pisica\\pisica.exe\nfolder C:\\Program Files\\pisica' ] ||
    e2e_fail "the shortcut says: $said"
# One shortcut a language, by its own name; the names of the languages the catalogs have today.
declare -A named=([en]=English [hu]=Magyar [uk]=Українська)
menu=${shortcut%/*}
shortcuts=("$shortcut")
for po in "$here"/../../po/*.po; do
    code=$(basename "$po" .po)
    [ "$code" != ro ] || continue  # Romanian, the default, is the game's own shortcut
    found=$(for lnk in "$menu"/pisica\ \(*\).lnk; do
        python3 "$here/lnk.py" "$lnk" | grep -qx -- "arguments --lang $code" && echo "$lnk"; done)
    [ "$(wc -l <<<"$found")" -eq 1 ] && [ -n "$found" ] || e2e_fail "not one Start-menu shortcut with --lang $code: '$found'"
    [ -z "${named[$code]:-}" ] || [ "$found" = "$menu/pisica (${named[$code]}).lnk" ] ||
        e2e_fail "the $code shortcut is '$found', not 'pisica (${named[$code]})'"
    [ "$(python3 "$here/lnk.py" "$found")" = $'target C:\\Program Files\\pisica\\pisica.exe\nfolder C:\\Program Files\\pisica\narguments --lang '"$code" ] ||
        e2e_fail "the $code shortcut says: $(python3 "$here/lnk.py" "$found")"
    shortcuts+=("$found")
done
# The game in Romanian with its voice on.
voiced="$menu/pisica (cu voce).lnk"
[ -f "$voiced" ] || e2e_fail "no Start-menu shortcut 'pisica (cu voce)': $(ls "$menu")"
[ "$(python3 "$here/lnk.py" "$voiced")" = $'target C:\\Program Files\\pisica\\pisica.exe\nfolder C:\\Program Files\\pisica\narguments --voice' ] ||
    e2e_fail "the voice's shortcut says: $(python3 "$here/lnk.py" "$voiced")"
shortcuts+=("$voiced")
# The game in Romanian with a switch's scan and the voice on.
switched="$menu/pisica (cu un buton).lnk"
[ -f "$switched" ] || e2e_fail "no Start-menu shortcut 'pisica (cu un buton)': $(ls "$menu")"
[ "$(python3 "$here/lnk.py" "$switched")" = $'target C:\\Program Files\\pisica\\pisica.exe\nfolder C:\\Program Files\\pisica\narguments --switch --voice' ] ||
    e2e_fail "the switch's shortcut says: $(python3 "$here/lnk.py" "$switched")"
shortcuts+=("$switched")
[ "$(ls "$menu" | grep -c '^pisica.*\.lnk$')" -eq ${#shortcuts[@]} ] || e2e_fail "other shortcuts in the Start menu: $(ls "$menu")"
registered=$(wine reg query "$key" /reg:64 2>/dev/null | tr -d '\r' | tr -s ' ') || e2e_fail "no uninstall key"
for value in "DisplayName REG_SZ pisica" "DisplayVersion REG_SZ $version" \
    'DisplayIcon REG_SZ C:\Program Files\pisica\pisica.exe,0' \
    'UninstallString REG_SZ "C:\Program Files\pisica\uninstall.exe"'; do
    grep -qxF " $value" <<<"$registered" || e2e_fail "the uninstall key lacks '$value':$registered"
done
e2e_log "ok   installed: the files, the shortcuts, the uninstall key"

# The game through its shortcut, as the Start menu starts it (the shell reads the shortcut): Windows
# gives the console program a console of its own, which the game lets go. The launcher returns at once;
# the game's process is the one whose window it is.
wine start /unix "$shortcut" >"$E2E_WORK/start.log" 2>&1 || e2e_fail "the shortcut did not start: $(cat "$E2E_WORK/start.log")"
app_window "$E2E_TITLE" "$E2E_WIDTH" "$E2E_HEIGHT" --by-title
APP_PID=$(xdotool getwindowpid "$APP_WID") || e2e_fail "the window names no process"
# Wine's console (conhost.exe) makes its windows a moment before or after the game's, and takes them
# away when the game lets it go; then Wine may leave the keyboard to no window, so the player's click
# gives it to the game. The console's windows are waited for (up to 3 s), then must go: a console that stays
# is the stray window a player must not get.
consoles() { xdotool search --class conhost 2>/dev/null; }
for ((i = 0; i < 30; i++)); do
    [ -n "$(consoles)" ] && break
    sleep 0.1
done
for ((i = 0; i < 50; i++)); do
    [ -z "$(consoles)" ] && break
    sleep 0.1
done
stray=$(consoles)
[ -z "$stray" ] || e2e_fail "a console window stays beside the game's: '$(xdotool getwindowname "${stray%%$'\n'*}")'"
xdotool mousemove --window "$APP_WID" 600 325 click 1 || e2e_fail "xdotool could not click the window"
check intro
icon=$("$XWIN" icon "$APP_WID") || e2e_fail "the window has no icon"
grep -qx '32x32 #ffa733' <<<"$icon" || e2e_fail "the window's icon is not the program's: $(echo $icon)"
app_keys "${game_keys[@]:0:9}"
check first-round "${game_keys[@]:0:9}"
app_close
for ((i = 0; i < 50; i++)); do running "$APP_PID" || break; sleep 0.1; done
! running "$APP_PID" || e2e_fail "the game still runs 5 s after its window was closed"
APP_PID=
e2e_log "ok   the shortcut: no console, the icon, the intro and the first round on the sample"

# A file of boards dropped on the shortcut: Windows starts the shortcut's target with the file's path. A
# file in a folder whose name has a space and a letter beyond the ANSI code page, saved as Notepad saves
# "UTF-8", with every place right in rounds 1 and 2: its boards are played, not the sample's.
dropped="$E2E_WORK/Tablele mele/tablă nouă.in"
E2E_REFS="$E2E_WORK/refs-dropped"
mkdir -p "$E2E_WORK/Tablele mele" "$E2E_REFS"
{ printf '0 %.0s' {1..18}; printf '7 %.0s' {1..27}; } >"$E2E_REFS/matrice.in"
data_copy notepad "$E2E_REFS/matrice.in" "$dropped"
wine start /unix "$shortcut" "$(winepath -w "$dropped")" >"$E2E_WORK/start.log" 2>&1 ||
    e2e_fail "the shortcut did not start with a file: $(cat "$E2E_WORK/start.log")"
app_window "$E2E_TITLE" "$E2E_WIDTH" "$E2E_HEIGHT" --by-title
APP_PID=$(xdotool getwindowpid "$APP_WID") || e2e_fail "the window names no process"
for ((i = 0; i < 50; i++)); do
    [ -z "$(consoles)" ] && break
    sleep 0.1
done
xdotool mousemove --window "$APP_WID" 600 325 click 1 || e2e_fail "xdotool could not click the window"
check dropped-intro
app_keys "${game_keys[@]:0:9}"
check dropped-first-round "${game_keys[@]:0:9}"
app_close
for ((i = 0; i < 50; i++)); do running "$APP_PID" || break; sleep 0.1; done
APP_PID=
e2e_log "ok   a file dropped on the shortcut: its boards played"

# The uninstaller, silently. It runs from a copy of itself in the temporary folder, so that it can
# remove itself, and returns at once: its work is done when the folder is gone.
wine 'C:\Program Files\pisica\uninstall.exe' /S >"$E2E_WORK/uninstall.log" 2>&1 ||
    { cat "$E2E_WORK/uninstall.log"; e2e_fail "the uninstaller failed"; }
for ((i = 0; i < 300 && ${#installed} > 0; i++)); do
    [ -e "$installed" ] || break
    sleep 0.1
done
[ ! -e "$installed" ] || e2e_fail "left in Program Files\\pisica: $(ls -A "$installed")"
for lnk in "${shortcuts[@]}"; do [ ! -e "$lnk" ] || e2e_fail "the shortcut ${lnk##*/} is left"; done
! wine reg query "$key" /reg:64 >/dev/null 2>&1 || e2e_fail "the uninstall key is left"
e2e_log "ok   uninstalled: no file, shortcut or key left"
e2e_log "all passed"
