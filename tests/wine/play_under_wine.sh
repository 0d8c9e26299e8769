#!/usr/bin/env bash
# pisica.exe, the Windows build, played under Wine in a virtual X server without a window manager: the
# scenarios of the Linux window tests (../e2e/window_test.sh), then the keys one by one. Wherever the game
# waits, the window's drawing area must equal, byte for byte, the canvas pisica-headless draws for the
# same keys; a close of the window must end the game with status 0 at once. One Wine prefix and one
# wineserver serve every scenario; each scenario starts the game afresh.
#
# Usage: play_under_wine.sh PISICA_EXE PISICA_HEADLESS XWIN MATRICE_IN ARTIFACTS
# Needs: wine (64-bit) and what ../e2e/x11.sh needs. A failed scenario leaves its pictures in ARTIFACTS.
set -uo pipefail

exe=$(realpath "$1") headless=$(realpath "$2") data=$(realpath "$4")
source "$(dirname "$0")/../e2e/x11.sh"
source "$(dirname "$0")/wine_game.sh"

e2e_begin wine "$5" "$(realpath "$3")"
[ -f "$exe" ] || e2e_fail "no $exe: build it with 'make windows'"
x_start none
begun=$SECONDS
wine_start "$E2E_WORK/prefix"

game="$E2E_WORK/game" refs="$E2E_WORK/refs"
mkdir -p "$game" "$refs"
cp "$data" "$game/matrice.in"
cp "$data" "$refs/matrice.in"

# Types the keys, checks the picture they lead to, then closes the window there: status 0 at once.
close_after() {
    local label=$1 since
    shift
    [ $# -eq 0 ] || app_keys "$@"
    check "$label" "$@"
    since=$EPOCHREALTIME
    app_close
    app_exit 0 0.5 "$since"
}

failed=()
# scenario NAME FUNCTION [ARG...]: one game, in a subshell of its own so that a failure ends this
# scenario only and takes its game down with it.
scenario() {
    local name=$1
    shift
    (
        E2E_WORK=$(mktemp -d "$E2E_WORK/$name.XXXX")
        trap 'stop_pid "$APP_PID"' EXIT
        start_game "${start_in:-$game}" "$exe" ${start_with:+"$start_with"}
        "$@"
    ) >"$E2E_WORK/$name.log" 2>&1
    if [ $? -eq 0 ]; then
        e2e_log "ok   $name"
    else
        failed+=("$name")
        e2e_log "FAIL $name:"
        sed 's/^/       /' "$E2E_WORK/$name.log"
    fi
}

declined() {
    check intro
    ends_with 0
}
out_of_range() {
    app_keys 1 2 2
    check first-guess 1 2 2
    app_keys 4
    check linia-4 1 2 2 4
    ends_with x
}
scenario game whole_game
scenario decline declined
scenario out_of_range out_of_range
scenario close_intro close_after intro
scenario close_coloana close_after coloana 1 1 2 2
scenario close_pause close_after pause "${game_keys[@]:0:9}"
scenario close_final close_after final "${game_keys[@]:0:${#game_keys[@]}-1}"

# pisica.exe FILE, as Explorer starts it for a file dropped on it or on its shortcut: the file's Windows
# path, in a folder whose name has a space and letters beyond the ANSI code page, saved as Notepad saves
# "UTF-8" (a byte-order mark, Windows line ends), and no matrice.in where the game starts. (Wine reads the
# Unix command line in the locale's character set: UTF-8, for those letters.)
export LC_ALL=C.UTF-8
dropped="$E2E_WORK/Tablele mele/tablă nouă.in"
mkdir -p "$E2E_WORK/Tablele mele/joc"
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' "$data"; } >"$dropped"
dropped_windows=$(winepath -w "$dropped") || e2e_fail "winepath cannot name $dropped"
start_in="$E2E_WORK/Tablele mele/joc" start_with=$dropped_windows scenario by_path whole_game
# The same file checked from a command prompt, and a file that is not there refused before any window.
(cd "$game" && wine "$exe" --check "$dropped_windows" >"$game/check.out" 2>&1 </dev/null)
status=$?
if [ $status -eq 0 ] && tr -d '\r' <"$game/check.out" | grep -qx "Toate cele 5 table respecta sugestiile."; then
    e2e_log "ok   check"
else
    failed+=(check)
    e2e_log "FAIL check: status $status:$(sed 's/^/       /' "$game/check.out")"
fi
(cd "$game" && env -u DISPLAY timeout -k 1 20 wine "$exe" 'Z:\nu este aici.in' >"$game/missing.out" 2>"$game/missing.err" </dev/null)
status=$?
if [ $status -eq 2 ] && [ ! -s "$game/missing.out" ] &&
    [ "$(tr -d '\r' <"$game/missing.err")" = 'pisica: Z:\nu este aici.in nu poate fi deschis' ]; then
    e2e_log "ok   missing_file"
else
    failed+=(missing_file)
    e2e_log "FAIL missing_file: status $status, stdout '$(cat "$game/missing.out")', stderr '$(cat "$game/missing.err")'"
fi

# The key table (game_keys.sh).
for k in "${character_keys[@]}"; do scenario "key-$k" close_after "key-$k" 1 "$k"; done
for k in "${code_keys[@]}"; do scenario "key-$k" close_after "key-$k" "$k"; done
scenario keys-without-a-byte close_after keys-without-a-byte 1 "${no_byte_keys[@]}" a

# no_display NAME OUTPUT COMMAND...: started without a display in the game's folder, COMMAND ends with
# status 1, and OUTPUT (a file there) holds exactly the one line.
no_display() {
    local name=$1 out="$game/$2" status
    shift 2
    (cd "$game" && env -u DISPLAY timeout -k 1 20 "$@" >"$game/$name.stdout" 2>/dev/null </dev/null)
    status=$?
    if [ $status -eq 1 ] && printf 'Tentativa nereusita ...' | cmp -s - "$out"; then
        e2e_log "ok   $name"
    else
        failed+=("$name")
        e2e_log "FAIL $name: status $status, $2:$(od -An -c "$out" 2>&1)"
    fi
}
# Its standard output holds the line.
no_display no_display no_display.stdout wine "$exe"
# The same from a command prompt that redirects the game's output to a file: the prompt waits for the
# console program and takes its status, and the file holds the line.
cp "$exe" "$game/pisica.exe"
no_display no_display_prompt prompt.out wine cmd /c 'pisica.exe > prompt.out'

[ ${#failed[@]} -eq 0 ] || e2e_fail "${#failed[@]} scenarios failed: ${failed[*]}"
e2e_log "all scenarios passed in $((SECONDS - begun)) s"
