#!/usr/bin/env bash
# pisica.exe under Wine at other sizes than 1:1, on a 2560x1440 screen under openbox:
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
# Needs: wine (64-bit) and what the kit (../kit/kit.sh) needs. A failed game leaves its pictures in ARTIFACTS.
set -uo pipefail

exe=$(realpath -m "$1") headless=$(realpath "$2") data=$(realpath "$4")
E2E_SCREEN=${E2E_SCREEN:-2560x1440x24}
source "$(dirname "$0")/../kit/kit.sh"

e2e_begin wine.scale "$5" "$(realpath "$3")"
[ -f "$exe" ] || e2e_skip "no $exe: make windows builds it"
play_setup "$headless" "$data"
E2E_PROGRAM=(wine "$exe")
x_start openbox
begun=$SECONDS
wine_start "$E2E_WORK/prefix"

# The display's scale, as the prefix's LogPixels (96 is 100 %), for the programs started from now on.
display_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
        e2e_fail "could not set LogPixels to $1"
}

full_screen() {
    start_game
    full_screen_on F11 full-intro
    full_screen_switches
    full_screen_game
}

# The window opens with a client area of WIDTHxHEIGHT, the canvas at SCALE, and stays so for a few keys.
opens_at() {
    local w=$((E2E_WIDTH * $1)) h=$((E2E_HEIGHT * $1))
    app_start "$E2E_GAME_DIR" "${E2E_PROGRAM[@]}"
    app_window "$E2E_TITLE" "$w" "$h"
    check_view intro 0 0 "$w" "$h"
    app_keys 1 2 3
    check_view first-keys 0 0 "$w" "$h" 1 2 3
    close_window
    app_exit 0 0.5 "$APP_CLOSED_AT"
}

game full_screen full_screen
display_dpi 192
game dpi_200 opens_at 2
display_dpi 144
game dpi_150 opens_at 1
display_dpi 96

[ ${#failed[@]} -eq 0 ] || e2e_fail "${#failed[@]} games failed: ${failed[*]}"
e2e_log "all games passed in $((SECONDS - begun)) s"
