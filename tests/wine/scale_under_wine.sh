#!/usr/bin/env bash
# pisica.exe under Wine at other sizes than 1:1, on a 2560x1440 screen without a window manager:
#   full_screen  F11 and Alt+Enter in turn switch full screen on and off: on, the client area is the whole
#                screen and shows the canvas at x2 at (80, 70), each pixel an exact 2x2 block, black around
#                it; off, the 1200x650 window again; neither key gives the game a byte. Then a whole game
#                played in full screen, the picture checked at every wait
#   dpi_200      the display at 200 % (the prefix's LogPixels at 192): the window opens with a 2400x1300
#                client area showing the canvas at x2, for a few keys
#   dpi_150      at 150 % (LogPixels 144): the window opens at 1200x650, one to one
# Each against the canvas pisica-headless draws for the same keys, as in play_under_wine.sh.
#
# Usage: scale_under_wine.sh PISICA_EXE PISICA_HEADLESS XWIN MATRICE_IN ARTIFACTS
# Needs: wine (64-bit) and what ../e2e/x11.sh needs. A failed scenario leaves its pictures in ARTIFACTS.
set -uo pipefail

exe=$(realpath "$1") headless=$(realpath "$2") data=$(realpath "$4")
E2E_SCREEN=${E2E_SCREEN:-2560x1440x24}
source "$(dirname "$0")/../e2e/x11.sh"
source "$(dirname "$0")/wine_game.sh"

e2e_begin wine.scale "$5" "$(realpath "$3")"
[ -f "$exe" ] || e2e_fail "no $exe: build it with 'make windows'"
x_start none
begun=$SECONDS
wine_start "$E2E_WORK/prefix"

game="$E2E_WORK/game" refs="$E2E_WORK/refs"
mkdir -p "$game" "$refs"
cp "$data" "$game/matrice.in"
cp "$data" "$refs/matrice.in"

# The canvas for KEYS, shown in the rectangle WIDTHxHEIGHT at (X, Y) of the client area.
check_view() {
    local label=$1 x=$2 y=$3 w=$4 h=$5 status
    shift 5
    (cd "$refs" && PISICA_KEYS=$(keys_script "$@") PISICA_PNG="$refs/$label.png" "$headless" >/dev/null 2>&1)
    status=$?
    [ $status -eq 3 ] || e2e_fail "pisica-headless for '$label' ended with status $status, not 3 (waiting)"
    app_expect_view "$label" "$refs/$label.png" "$x" "$y" "$w" "$h"
}

# The client area is WIDTHxHEIGHT at (X, Y) on the screen.
area_is() {
    local geometry
    read -r -a geometry <<<"$("$XWIN" geometry "$APP_WID")"
    [ "${geometry[*]:0:4}" = "$3 $4 $1 $2" ] ||
        e2e_fail "the client area is ${geometry[2]}x${geometry[3]} at (${geometry[0]}, ${geometry[1]}), not ${1}x$2 at ($3, $4)"
}

full_screen_on() {
    local key=$1 label=$2
    shift 2
    app_keys "$key"
    check_view "$label" 80 70 2400 1300 "$@"
    area_is 2560 1440 0 0
}

full_screen_off() {
    local key=$1 label=$2
    shift 2
    app_keys "$key"
    check "$label" "$@"
}

full_screen() {
    local i n=${#game_keys[@]}
    check intro
    full_screen_on F11 full-intro
    full_screen_off alt+Return window-intro
    full_screen_on alt+Return full-again
    full_screen_off F11 window-again
    full_screen_on F11 full-game
    for ((i = 1; i < n; i++)); do
        app_keys "${game_keys[i - 1]}"
        check_view "$(printf 'full-key%02d-%s' "$i" "${game_keys[i - 1]}")" 80 70 2400 1300 "${game_keys[@]:0:i}"
    done
    ends_with "${game_keys[n - 1]}"
}

# The display's scale, as the prefix's LogPixels (96 is 100 %), for the programs started from now on.
display_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
        e2e_fail "could not set LogPixels to $1"
}

# The window opens with a client area of WIDTHxHEIGHT, the canvas at SCALE, and stays so for a few keys.
opens_at() {
    local scale=$1 w=$((1200 * $1)) h=$((650 * $1)) since
    app_start "$game" wine "$exe"
    app_window "$title" "$w" "$h"
    check_view intro 0 0 "$w" "$h"
    app_keys 1 2 3
    check_view first-keys 0 0 "$w" "$h" 1 2 3
    since=$EPOCHREALTIME
    app_close
    app_exit 0 0.5 "$since"
}

failed=()
# scenario NAME FUNCTION [ARG...]: one game, in a subshell of its own, as in play_under_wine.sh.
scenario() {
    local name=$1
    shift
    (
        E2E_WORK=$(mktemp -d "$E2E_WORK/$name.XXXX")
        trap 'stop_pid "$APP_PID"' EXIT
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

scenario full_screen eval 'start_game "$game" "$exe"; full_screen'
display_dpi 192
scenario dpi_200 opens_at 2
display_dpi 144
scenario dpi_150 opens_at 1
display_dpi 96

[ ${#failed[@]} -eq 0 ] || e2e_fail "${#failed[@]} scenarios failed: ${failed[*]}"
e2e_log "all scenarios passed in $((SECONDS - begun)) s"
