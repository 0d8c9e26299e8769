#!/usr/bin/env bash
# window_test.sh — the game in a real window under X or Wayland shows exactly what the headless backend
# draws for the same data file and the same keys, and its window behaves as a desktop window must. One
# scenario a run.
#
# usage: window_test.sh --wm none|openbox|weston --xwin XWIN --headless PISICA_HEADLESS --data MATRICE_IN
#                       --artifacts DIR [--name NAME] [--in DIR] [--class CLASS] [--by-path] SCENARIO -- PROGRAM [ARG...]
#        window_test.sh --data MATRICE_IN [--name NAME] no_display -- PROGRAM [ARG...]
#
# PROGRAM is the game as a player starts it (build/pisica; another port's command line works the same).
# --in DIR starts it in DIR as it is (an installed game where its menu entry starts it), --class CLASS
# checks that the window's class is CLASS (the desktop entry's StartupWMClass) and that it carries the icon.
# --by-path gives the game the data file as its argument, from a folder whose name has a space and letters
# beyond ASCII, and starts it where there is no matrice.in (pisica FILE).
# Scenarios, each in a temporary directory of its own with its own copy of the data file (unless --in):
#   game           a whole game, the picture checked after every key; the last key ends it with status 0
#   decline        the intro answered with '0': status 0
#   out_of_range   a guess of line 4, then column 'x': the game reads both keys, then ends with status 0
#   close_intro    the window closed at the intro                    }  WM_DELETE_WINDOW, as a window manager
#   close_coloana  ... at a "Coloana =" prompt                        }  sends it (under weston, a click on
#   close_pause    ... at a round's pause, under the solution panels  }  the title bar's close button):
#   close_final    ... at the final message                           }  status 0 within 0.5 s
#   no_display     no display at all: standard output is exactly "Tentativa nereusita ...", status 1, within 5 s
#   keys           the key table (game_keys.sh), one game a key, each echoed where the game shows the line it
#                  read, then closed there (under weston, with a French layout)
#   no_renderer    (--wm weston) a Wayland session where no OpenGL can be had, so that nothing could show
#                  the window: the same failed start
# Scaled windows, on a 2560x1440 screen (E2E_SCREEN; under weston, WL_WIDTH and WL_HEIGHT):
#   full_screen    F11 and Alt+Enter in turn switch full screen on and off: on, the drawing area is the
#                  whole screen and shows the canvas at x2 at (80, 70), each pixel an exact 2x2 block, black
#                  around it; off, the 1200x650 window again; neither key gives the game a byte. Then a whole
#                  game played in full screen, the picture checked at every wait
#   resize         (X) the window resized to 1500x900 shows the canvas at x1, centred; to 700x400, the whole
#                  canvas scaled down with its aspect, 700x379 at (0, 10), also once a key has changed it;
#                  back to 1200x650, one to one; then closed
#   high_dpi       (--wm weston) an output at scale 2: the window's drawing area is 2400x1300 and shows the
#                  canvas at x2, for a few keys; then closed
# --wm weston: the game is a Wayland client of weston, nested in the X server; weston places its window.
# The reference for each picture is pisica-headless's canvas (PISICA_KEYS, PISICA_PNG) for the keys so far.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/x11.sh"
source "$here/wayland.sh"

title=" R A D U GAME "
width=1200 height=650
source "$here/game_keys.sh"

usage() {
    sed -n '5,7p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

wm=none xwin= headless= data= artifacts=. name= scenario= game_dir= class= layout= by_path=
while [ $# -gt 0 ]; do
    case $1 in
        --wm) wm=$2; shift 2 ;;
        --xwin) xwin=$2; shift 2 ;;
        --headless) headless=$2; shift 2 ;;
        --data) data=$2; shift 2 ;;
        --artifacts) artifacts=$2; shift 2 ;;
        --name) name=$2; shift 2 ;;
        --in) game_dir=$2; shift 2 ;;
        --class) class=$2; shift 2 ;;
        --by-path) by_path=1; shift ;;
        --) shift; break ;;
        -*) usage ;;
        *) [ -z "$scenario" ] || usage; scenario=$1; shift ;;
    esac
done
program=("$@")
[ -n "$scenario" ] && [ ${#program[@]} -gt 0 ] && [ -r "$data" ] || usage
name=${name:-$scenario.$wm}

# The headless canvas once the game has had KEYS and waits for the next: $E2E_WORK/ref/LABEL.png.
reference() {
    local label=$1 status
    shift
    PISICA_KEYS=$(keys_script "$@") PISICA_PNG="$E2E_WORK/ref/$label.png" timeout 20 "$headless" \
        >/dev/null 2>"$E2E_WORK/ref/$label.err"
    status=$?
    # 3: it waits for a key past the script, as the window does now.
    [ $status -eq 3 ] || e2e_fail "pisica-headless for '$label' ended with status $status, not 3 (waiting):" \
        "$(cat "$E2E_WORK/ref/$label.err")"
    REF="$E2E_WORK/ref/$label.png"
}

# The window shows the reference for KEYS.
check() {
    local label=$1
    shift
    reference "$label" "$@"
    app_expect "$label" "$REF"
}

# The window's class (both its parts) and its icon: 64 x 64, the cat's face orange between its eyes.
check_class_and_icon() {
    local got icon
    e2e_need xprop
    got=$(xprop -id "$APP_WID" -notype WM_CLASS) || e2e_fail "xprop could not read the window's class"
    [ "$got" = "WM_CLASS = \"$class\", \"$class\"" ] || e2e_fail "the window's class is '$got', not '$class'"
    read -r -a icon <<<"$(xprop -id "$APP_WID" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/.*= //; s/,//g')"
    [ "${icon[0]:-}x${icon[1]:-}" = 64x64 ] || e2e_fail "the window's icon is '${icon[*]:0:2}', not 64 x 64"
    # ARGB, so a swap of red and blue shows here.
    [ "${icon[2 + 25 * 64 + 32]}" = $((0xffffa733)) ] ||
        e2e_fail "the icon's pixel (32, 25) is $(printf '%08x' "${icon[2 + 25 * 64 + 32]}"), not ffffa733"
    e2e_log "window class '$class', icon 64 x 64"
}

# Starts the game in a directory of its own (or in --in's) and checks its window and where it stands.
start_game() {
    start_session
    mkdir -p "$E2E_WORK/game" "$E2E_WORK/ref"
    local file=()
    if [ -n "$by_path" ]; then
        mkdir -p "$E2E_WORK/Tablele mele"
        file=("$E2E_WORK/Tablele mele/tablă nouă.in")
        cp "$data" "${file[0]}"
        game_dir=${game_dir:-$E2E_WORK/game}
    fi
    [ -n "$game_dir" ] || { game_dir=$E2E_WORK/game; cp "$data" "$game_dir/matrice.in"; }
    cp "$data" "$E2E_WORK/ref/matrice.in"
    app_start "$game_dir" "${program[@]}" "${file[@]}"
    # Every reference is made where the data file is, as the game reads it.
    cd "$E2E_WORK/ref" || exit 1
    if [ "$wm" = weston ]; then
        # Weston shows no title to X, and places the window itself: it is where the intro is.
        reference intro
        wl_window "$REF"
        return
    fi
    app_window "$title" "$width" "$height"
    [ -z "$class" ] || check_class_and_icon
    # At the screen's top-left corner: the drawing area itself, or the window manager's frame around it.
    if [ "$wm" = none ]; then
        [ "$APP_AREA_X,$APP_AREA_Y" = 0,0 ] || e2e_fail "the drawing area is at ($APP_AREA_X, $APP_AREA_Y), not (0, 0)"
    else
        [ "$APP_FRAME_X,$APP_FRAME_Y" = 0,0 ] || e2e_fail "the window is at ($APP_FRAME_X, $APP_FRAME_Y), not (0, 0)"
    fi
    check intro
}

# The X server, with the keyboard layout $layout when one is set, and the window manager or the
# compositor the game's window lives in; once for all the games of a scenario.
start_session() {
    [ -z "$XVFB_PID" ] || return 0
    case $wm in
        weston) x_start none ;;
        *) x_start "$wm" ;;
    esac
    if [ -n "$layout" ]; then
        e2e_need setxkbmap
        setxkbmap -layout "$layout" || e2e_fail "setxkbmap could not set the '$layout' layout"
    fi
    [ "$wm" != weston ] || wl_start
}

close_window() {
    case $wm in
        weston) wl_close ;;
        *) app_close ;;
    esac
}

# Types KEYS at once, checks the picture they lead to, then closes the window there.
close_after() {
    local label=$1
    shift
    [ $# -eq 0 ] || app_keys "$@"
    check "$label" "$@"
    app_crosscheck "$label" "$REF"
    close_window
    app_exit 0 0.5 "$APP_CLOSED_AT"
}

# The game under `env ARG...` cannot start: it says so and ends with status 1, within 5 s.
failed_start() {
    local what=$1 out status took since
    shift
    mkdir -p "$E2E_WORK/game"
    cp "$data" "$E2E_WORK/game/matrice.in"
    since=$EPOCHREALTIME
    (cd "$E2E_WORK/game" && env "$@" timeout -k 1 5 "${program[@]}" >"$E2E_WORK/out" 2>"$E2E_WORK/app.err" </dev/null)
    status=$?
    took=$((($(usec "$EPOCHREALTIME") - $(usec "$since")) / 1000))
    [ $status -ne 124 ] && [ $status -ne 137 ] || e2e_fail "still running after 5 s: it hangs with $what"
    out=$(od -An -c "$E2E_WORK/out")
    printf 'Tentativa nereusita ...' | cmp -s - "$E2E_WORK/out" ||
        e2e_fail "standard output is not exactly 'Tentativa nereusita ...' but:$out"
    [ $status -eq 1 ] || e2e_fail "exit status $status, not 1"
    e2e_log "$what: 'Tentativa nereusita ...' on standard output, status 1, after $took ms"
}

# --- Scaled windows ---------------------------------------------------------------------------------
# A 2560x1440 screen: the canvas at x2 fills 2400x1300 of it, at (80, 70).
full_width=2560 full_height=1440

# The canvas for KEYS, shown in the rectangle WIDTHxHEIGHT at (X, Y) of the drawing area.
check_view() {
    local label=$1 x=$2 y=$3 w=$4 h=$5
    shift 5
    reference "$label" "$@"
    app_expect_view "$label" "$REF" "$x" "$y" "$w" "$h"
}

# The drawing area is WIDTHxHEIGHT at (X, Y) on the screen.
area_is() {
    local geometry
    read -r -a geometry <<<"$("$XWIN" geometry "$APP_WID")"
    [ "${geometry[*]:0:4}" = "$3 $4 $1 $2" ] ||
        e2e_fail "the drawing area is ${geometry[2]}x${geometry[3]} at (${geometry[0]}, ${geometry[1]}), not ${1}x$2 at ($3, $4)"
}

# KEY switches full screen on: the whole screen shows the canvas for KEYS... at x2.
full_screen_on() {
    local key=$1 label=$2
    shift 2
    app_keys "$key"
    # Under weston, the drawing area is weston's whole screen.
    [ "$wm" != weston ] || APP_WID=$WL_SCREEN
    check_view "$label" 80 70 2400 1300 "$@"
    area_is $full_width $full_height 0 0
}

# KEY switches full screen off: the 1200x650 window again, one to one.
full_screen_off() {
    local key=$1 label=$2
    shift 2
    app_keys "$key"
    if [ "$wm" = weston ]; then
        reference "$label" "$@"
        wl_window "$REF"
    else
        check "$label" "$@"
        area_is "$width" "$height" "$APP_AREA_X" "$APP_AREA_Y"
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

scenario_full_screen() {
    start_game
    full_screen_on F11 full-intro
    crosscheck_full_screen full-intro
    full_screen_off alt+Return window-intro
    full_screen_on alt+Return full-again
    full_screen_off F11 window-again
    full_screen_on F11 full-game
    for ((i = 1; i <= ${#game_keys[@]}; i++)); do
        keys=("${game_keys[@]:0:i}")
        app_keys "${keys[i - 1]}"
        if ((i == ${#game_keys[@]})); then
            app_exit 0 2
        else
            check_view "$(printf 'full-key%02d-%s' "$i" "${keys[i - 1]}")" 80 70 2400 1300 "${keys[@]}"
        fi
    done
}

# Resizes the window's drawing area to WIDTHxHEIGHT, as a player dragging its edge does.
resize_to() {
    xdotool windowsize "$APP_WID" "$1" "$2" || e2e_fail "xdotool could not resize the window to $1x$2"
}

scenario_resize() {
    start_game
    resize_to 1500 900
    check_view larger 150 125 1200 650
    area_is 1500 900 "$APP_AREA_X" "$APP_AREA_Y"
    resize_to 700 400
    check_view smaller 0 10 700 379
    app_keys 1 2
    check_view smaller-after-keys 0 10 700 379 1 2
    resize_to "$width" "$height"
    check one-to-one 1 2
    close_window
    app_exit 0 0.5 "$APP_CLOSED_AT"
}

# Weston's output at scale 2: a drawing area of twice the window's size, the canvas at x2.
scenario_high_dpi() {
    [ "$wm" = weston ] || usage
    start_session
    mkdir -p "$E2E_WORK/game" "$E2E_WORK/ref"
    cp "$data" "$E2E_WORK/game/matrice.in"
    cp "$data" "$E2E_WORK/ref/matrice.in"
    app_start "$E2E_WORK/game" "${program[@]}"
    cd "$E2E_WORK/ref" || exit 1
    reference intro
    convert "$REF" -scale 200% "$E2E_WORK/intro-x2.png" || e2e_fail "ImageMagick could not scale $REF"
    wl_window "$E2E_WORK/intro-x2.png"
    check_view intro 0 0 2400 1300
    app_keys 1 2 3
    check_view first-keys 0 0 2400 1300 1 2 3
    # At scale 2 the window's decorations, which the program draws itself (libdecor), take four times
    # the pixels to draw again for the press on their button: on a busy machine the close request can
    # come later than 0.5 s after the click, through no fault of the game's.
    wl_close
    app_exit 0 2 "$APP_CLOSED_AT"
}
# ------------------------------------------------------------------------------------------------------

e2e_begin "$name" "$artifacts" "$xwin"
case $scenario in
    no_display) ;;
    *) [ -x "$headless" ] || e2e_fail "no pisica-headless at '$headless'" ;;
esac

case $scenario in
    game)
        start_game
        for ((i = 1; i <= ${#game_keys[@]}; i++)); do
            keys=("${game_keys[@]:0:i}")
            last=${keys[i - 1]}
            if ((i == ${#game_keys[@]})); then
                app_crosscheck final "$REF"
                app_keys "$last"
                app_exit 0 2
            else
                app_keys "$last"
                check "$(printf 'key%02d-%s' "$i" "$last")" "${keys[@]}"
            fi
        done
        ;;
    decline)
        start_game
        app_crosscheck intro "$REF"
        app_keys 0
        app_exit 0 2
        ;;
    out_of_range)
        start_game
        app_keys 1 2 2
        check first-guess 1 2 2
        app_keys 4
        check linia-4 1 2 2 4
        app_crosscheck linia-4 "$REF"
        app_keys x
        app_exit 0 2
        ;;
    close_intro) start_game; close_after intro ;;
    close_coloana) start_game; close_after coloana 1 1 2 2 ;;
    close_pause) start_game; close_after pause "${game_keys[@]:0:9}" ;;
    close_final) start_game; close_after final "${game_keys[@]:0:${#game_keys[@]}-1}" ;;
    keys)
        # Weston's X11 backend makes its keymap from the X server's layout names, not from its keys: the
        # keys that x_start gives é and € do not reach it. A layout with é on a key of its own does.
        [ "$wm" != weston ] || layout=fr
        for k in "${character_keys[@]}"; do start_game; close_after "key-$k" 1 "$k"; done
        for k in "${code_keys[@]}"; do start_game; close_after "key-$k" "$k"; done
        start_game
        close_after keys-without-a-byte 1 "${no_byte_keys[@]}" a
        ;;
    full_screen) scenario_full_screen ;;
    resize) [ "$wm" != weston ] || usage; scenario_resize ;;
    high_dpi) scenario_high_dpi ;;
    # No X, no Wayland (an empty runtime directory), no video driver chosen.
    no_display) failed_start "no display" -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$E2E_WORK/game" ;;
    # No EGL vendor library: neither OpenGL nor OpenGL ES, and Wayland has no window surface in memory.
    no_renderer)
        [ "$wm" = weston ] || usage
        start_session
        failed_start "no OpenGL under Wayland" __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent
        ;;
    *) usage ;;
esac
e2e_log "passed: $name"
