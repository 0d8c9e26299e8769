#!/usr/bin/env bash
# pisica.exe --switch under Wine, played as a child with one switch plays it: the choices light one by
# one in the strip that the window gains under the picture; the test presses only Space, each
# time the choice it wants is lit (found by the lit key's thick white frame, where src/bgi/platform/win32/
# scan_win32.cpp draws it), and wherever the game waits the picture, left of the strip, equals
# pisica-headless's for the choices taken so far, byte for byte. The whole game of the window tests, with
# the strip's one choice ("Mai departe", Enter's) wherever they press any key to go on; the last press
# ends the game with status 0.
#
# Usage: switch_under_wine.sh PISICA_EXE PISICA_HEADLESS XWIN MATRICE_IN ARTIFACTS
set -uo pipefail

exe=$(realpath -m "$1") headless=$(realpath "$2") data=$(realpath "$4")
source "$(dirname "$0")/../kit/kit.sh"

e2e_begin wine.switch "$5" "$(realpath "$3")"
[ -f "$exe" ] || e2e_skip "no $exe: make windows builds it"
play_setup "$headless" "$data"
x_start openbox
wine_start "$E2E_WORK/prefix"

# The strip's layout at scale 1 (scan_win32.cpp): 120 pixels high under the picture; its keys 240 by 88,
# 16 apart, the first 16 in from its left and top; the lit one's frame 8 thick. A point inside that
# frame's left side is white for the lit key alone.
# Only the row through the keys' middles is captured: a capture quick enough for the step.
band=120 step=1.5
lit_key() {
    local x=$APP_AREA_X y=$((APP_AREA_Y + E2E_HEIGHT + 60)) pixels i
    "$XWIN" capture "600x1+$x+$y" "$E2E_WORK/band.png" >/dev/null 2>&1 || return 1
    pixels=$(convert "$E2E_WORK/band.png" -format \
        '%[fx:p{20,0}.r>0.9] %[fx:p{276,0}.r>0.9] %[fx:p{532,0}.r>0.9]' info: 2>/dev/null) || return 1
    read -r -a pixels <<<"$pixels"
    for i in 0 1 2; do
        [ "${pixels[i]}" != 1 ] || { echo "$i"; return 0; }
    done
    echo -1
}

# Space as soon as the key `want` lights up: the test waits for the light to come to it (to leave it
# first, when it is lit already), so that the press comes early in its step, however slow a capture is.
# No press comes within half a second of the last, which would be ignored. A scan that stopped after
# three rounds (nothing lit) is started again by a press, as a child would.
last=0
press_when_lit() {
    local want=$1 k now was=$want dark=0
    for ((k = 0; k < 600; k++)); do
        now=$(lit_key)
        [ "$now" != "$want" ] || [ "$was" = "$want" ] || break
        if [ "$now" = -1 ]; then
            ((++dark < 20)) || { app_keys space; dark=0; sleep 0.6; }
        else
            dark=0
        fi
        was=$now
        sleep 0.02
    done
    [ "$now" = "$want" ] || e2e_fail "choice $want was never lit"
    to_usec "$EPOCHREALTIME"
    ((USEC - last >= 600000)) || e2e_fail "the light came back within half a second of the last press"
    app_keys space
    to_usec "$EPOCHREALTIME"
    last=$USEC
}

switch_game() {
    local keys=() k i want area
    for k in "${game_keys[@]}"; do
        case $k in 0 | 1 | 2 | 3) keys+=("$k") ;; *) keys+=(Return) ;; esac
    done
    GAME_KEYS=()
    app_start "$E2E_GAME_DIR" wine "$exe" --switch=$step
    app_window "$E2E_TITLE" "$E2E_WIDTH" $((E2E_HEIGHT + band))
    area="${E2E_WIDTH}x${E2E_HEIGHT}+$APP_AREA_X+$APP_AREA_Y"
    # The picture alone is compared, never the whole drawing area: the strip stands under it.
    reference intro
    APP_WID=$area app_expect intro "$REF"
    for ((i = 0; i < ${#keys[@]}; i++)); do
        k=${keys[i]}
        # Which key of the strip: the intro offers 1, then 0; a row 1, 2, 3; a pause its one choice.
        if ((i == 0)); then want=$([ "$k" = 1 ] && echo 0 || echo 1)
        elif [ "$k" = Return ]; then want=0
        else want=$((k - 1)); fi
        press_when_lit "$want"
        GAME_KEYS+=("$k")
        ((i == ${#keys[@]} - 1)) && break
        reference "key$((i + 1))" "${GAME_KEYS[@]}"
        APP_WID=$area app_expect "key$((i + 1))-$k" "$REF"
    done
    KEYS_AT=$EPOCHREALTIME
    game_ended
}
game switch switch_game

[ ${#failed[@]} -eq 0 ] || e2e_fail "the game by one switch failed"
e2e_log "the game by one switch passed"
