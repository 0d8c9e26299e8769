#!/usr/bin/env bash
# window_test.sh — the game in a real window under X or Wayland shows exactly what the headless backend
# draws for the same data file and the same keys, and its window behaves as a desktop window must. One
# scenario a run.
#
# usage: window_test.sh --wm none|openbox|weston --xwin XWIN --headless PISICA_HEADLESS --data MATRICE_IN
#                       --artifacts DIR [--name NAME] [--in DIR] [--class CLASS] SCENARIO -- PROGRAM [ARG...]
#        window_test.sh --data MATRICE_IN [--name NAME] no_display -- PROGRAM [ARG...]
#
# PROGRAM is the game as a player starts it (build/pisica; another port's command line works the same).
# --in DIR starts it in DIR as it is (an installed game where its menu entry starts it), --class CLASS
# checks that the window's class is CLASS (the desktop entry's StartupWMClass) and that it carries the icon.
# SCENARIO is one of tests/scenarios.json, played by the kit (../kit/play.sh), each game of it in a
# temporary directory of its own with its own copy of the data file (unless --in); or one of these two,
# where no window may open:
#   no_display     no display at all: standard output is exactly "Tentativa nereusita ...", status 1, within 5 s
#   no_renderer    (--wm weston) a Wayland session where no OpenGL can be had, so that nothing could show
#                  the window: the same failed start
# and these three, of windows at other sizes, on a 2560x1440 screen (E2E_SCREEN; under weston, WL_WIDTH,
# WL_HEIGHT and WL_SCALE):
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
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../kit/kit.sh"

usage() {
    sed -n '6,8p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

wm=none xwin= headless= data= artifacts=. name= scenario= game_dir=
while [ $# -gt 0 ]; do
    case $1 in
        --wm) wm=$2; shift 2 ;;
        --xwin) xwin=$2; shift 2 ;;
        --headless) headless=$2; shift 2 ;;
        --data) data=$2; shift 2 ;;
        --artifacts) artifacts=$2; shift 2 ;;
        --name) name=$2; shift 2 ;;
        --in) game_dir=$2; shift 2 ;;
        --class) E2E_CLASS=$2; shift 2 ;;
        --) shift; break ;;
        -*) usage ;;
        *) [ -z "$scenario" ] || usage; scenario=$1; shift ;;
    esac
done
E2E_PROGRAM=("$@")
[ -n "$scenario" ] && [ ${#E2E_PROGRAM[@]} -gt 0 ] && [ -r "$data" ] || usage
name=${name:-$scenario.$wm}

# The X server, and the window manager or the compositor the game's window lives in.
start_session() {
    case $wm in
        weston) x_start none; wl_start ;;
        *) x_start "$wm" ;;
    esac
}

# The game under `env ARG...` cannot start: it says so and ends with status 1, within 5 s.
failed_start() {
    local what=$1 out status took since
    shift
    mkdir -p "$E2E_WORK/game"
    cp "$data" "$E2E_WORK/game/matrice.in"
    since=$EPOCHREALTIME
    (cd "$E2E_WORK/game" && env "$@" timeout -k 1 5 "${E2E_PROGRAM[@]}" >"$E2E_WORK/out" 2>"$E2E_WORK/app.err" </dev/null)
    status=$?
    took=$((($(usec "$EPOCHREALTIME") - $(usec "$since")) / 1000))
    [ $status -ne 124 ] && [ $status -ne 137 ] || e2e_fail "still running after 5 s: it hangs with $what"
    out=$(od -An -c "$E2E_WORK/out")
    printf 'Tentativa nereusita ...' | cmp -s - "$E2E_WORK/out" ||
        e2e_fail "standard output is not exactly 'Tentativa nereusita ...' but:$out"
    [ $status -eq 1 ] || e2e_fail "exit status $status, not 1"
    e2e_log "$what: 'Tentativa nereusita ...' on standard output, status 1, after $took ms"
}

# --- Windows at other sizes (the checks are the kit's, scaled.sh) ----------------------------------
scenario_full_screen() {
    start_game
    full_screen_on F11 full-intro
    crosscheck_full_screen full-intro
    full_screen_switches
    full_screen_game
}

# Resizes the window's drawing area to WIDTHxHEIGHT, as a player dragging its edge does.
resize_to() {
    xdotool windowsize "$APP_WID" "$1" "$2" || e2e_fail "xdotool could not resize the window to $1x$2"
}

scenario_resize() {
    [ "$wm" != weston ] || usage
    start_game
    resize_to 1500 900
    check_view larger 150 125 1200 650
    area_is 1500 900 "$APP_AREA_X" "$APP_AREA_Y"
    resize_to 700 400
    check_view smaller 0 10 700 379
    app_keys 1 2
    check_view smaller-after-keys 0 10 700 379 1 2
    resize_to "$E2E_WIDTH" "$E2E_HEIGHT"
    check one-to-one 1 2
    close_window
    app_exit 0 0.5 "$APP_CLOSED_AT"
}

# Weston's output at scale 2: a drawing area of twice the window's size, the canvas at x2.
scenario_high_dpi() {
    [ "$wm" = weston ] || usage
    app_start "$E2E_GAME_DIR" "${E2E_PROGRAM[@]}"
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
    # No X, no Wayland (an empty runtime directory), no video driver chosen.
    no_display) failed_start "no display" -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$E2E_WORK/game" ;;
    # No EGL vendor library: neither OpenGL nor OpenGL ES, and Wayland has no window surface in memory.
    no_renderer)
        [ "$wm" = weston ] || usage
        start_session
        failed_start "no OpenGL under Wayland" __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent
        ;;
    full_screen | resize | high_dpi)
        play_setup "$headless" "$data" "$game_dir"
        start_session
        "scenario_$scenario"
        ;;
    *)
        scenario_load "$scenario"
        play_setup "$headless" "$data" "$game_dir"
        start_session
        play "$scenario"
        ;;
esac
e2e_log "passed: $name"
