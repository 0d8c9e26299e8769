# scaled.sh — windows at other sizes than 1:1: the canvas shown at a whole scale in exact blocks, or
# scaled down, inside a larger or smaller drawing area. Part of the kit (kit.sh sources it), over play.sh.
#
#   check_view LABEL X Y WIDTH HEIGHT KEY...   the drawing area shows the reference for KEYS in the
#                                              rectangle WIDTHxHEIGHT at (X, Y), black around it
#   area_is WIDTH HEIGHT X Y                   the drawing area is (or becomes) WIDTHxHEIGHT at (X, Y)
#   full_screen_on KEY LABEL KEY...            KEY (F11, alt+Return) makes the whole 2560x1440 screen show
#                                              the canvas for KEYS at x2, at (80, 70)
#   full_screen_off KEY LABEL KEY...           KEY gives back the 1200x650 window, one to one
#   full_screen_switches                       from full screen: off by Alt+Enter, on again, off by F11
#   full_screen_game                           F11, then the whole game full screen, checked at every wait
#   crosscheck_full_screen LABEL               the screen through ImageMagick: the canvas at -scale 200%
# A 2560x1440 screen: the canvas at x2 fills 2400x1300 of it, at (80, 70).
full_width=2560 full_height=1440

# The canvas for KEYS, shown in the rectangle WIDTHxHEIGHT at (X, Y) of the drawing area.
check_view() {
    local label=$1 x=$2 y=$3 w=$4 h=$5
    shift 5
    reference "$label" "$@"
    app_expect_view "$label" "$REF" "$x" "$y" "$w" "$h"
}

# The drawing area is WIDTHxHEIGHT at (X, Y) on the screen, or becomes so within E2E_SETTLE seconds, as a
# picture may: a window manager may still be answering a switch made just before (openbox, under Wine).
area_is() {
    local geometry end=$((SECONDS + E2E_SETTLE))
    while :; do
        read -r -a geometry <<<"$("$XWIN" geometry "$APP_WID")"
        [ "${geometry[*]:0:4}" != "$3 $4 $1 $2" ] || return 0
        ((SECONDS < end)) ||
            e2e_fail "the drawing area is ${geometry[2]}x${geometry[3]} at (${geometry[0]}, ${geometry[1]}), not ${1}x$2 at ($3, $4)"
        sleep 0.02
    done
}

# KEY switches full screen on: the whole screen shows the canvas for KEYS... at x2.
full_screen_on() {
    local key=$1 label=$2
    shift 2
    app_keys "$key"
    # Under weston, the drawing area is weston's whole screen.
    [ "$E2E_WM" != weston ] || APP_WID=$WL_SCREEN
    check_view "$label" 80 70 2400 1300 "$@"
    area_is $full_width $full_height 0 0
}

# KEY switches full screen off: the 1200x650 window again, one to one.
full_screen_off() {
    local key=$1 label=$2
    shift 2
    app_keys "$key"
    if [ "$E2E_WM" = weston ]; then
        reference "$label" "$@"
        wl_window "$REF"
    else
        check "$label" "$@"
        area_is "$E2E_WIDTH" "$E2E_HEIGHT" "$APP_AREA_X" "$APP_AREA_Y"
    fi
}

# The same through ImageMagick: the screen is the canvas scaled by 200 % (-scale: each pixel a block),
# centred on black.
crosscheck_full_screen() {
    local label=$1 pixels
    convert "$REF" -scale 200% -background black -gravity center -extent ${full_width}x$full_height \
        "$E2E_WORK/full.png" || e2e_fail "ImageMagick could not scale $REF"
    import -silent -window "$APP_WID" "$E2E_WORK/import.png" 2>"$E2E_WORK/import.log" ||
        e2e_fail "import could not capture the screen: $(cat "$E2E_WORK/import.log")"
    pixels=$(compare -metric AE "$E2E_WORK/full.png" "$E2E_WORK/import.png" null: 2>&1)
    if [ "$pixels" != 0 ]; then
        keep_pictures "$label" "$E2E_WORK/full.png" "$E2E_WORK/import.png"
        e2e_fail "picture '$label' through ImageMagick (-scale 200%): $pixels pixels differ"
    fi
    e2e_log "picture '$label' through ImageMagick (-scale 200%, import, compare): same"
}

full_screen_switches() {
    full_screen_off alt+Return window-intro
    full_screen_on alt+Return full-again
    full_screen_off F11 window-again
}

full_screen_game() {
    local i n=${#game_keys[@]}
    full_screen_on F11 full-game
    for ((i = 1; i < n; i++)); do
        app_keys "${game_keys[i - 1]}"
        check_view "$(printf 'full-key%02d-%s' "$i" "${game_keys[i - 1]}")" 80 70 2400 1300 "${game_keys[@]:0:i}"
    done
    ends_with "${game_keys[n - 1]}"
}
