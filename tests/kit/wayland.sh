# wayland.sh — a real window under Wayland: weston, nested in the test's own X server, shows the
# program's window in its X window. Part of the kit (kit.sh sources it), over x11.sh's pieces.
#
#   wl_start                    weston (X11 backend, pixman renderer, weston.ini beside this file) in the
#                               X server that x_start began, its screen WL_WIDTH x WL_HEIGHT, in a runtime
#                               directory of its own; the program started from then on (app_start) is its
#                               client: WAYLAND_DISPLAY, XDG_RUNTIME_DIR and SDL_VIDEODRIVER=wayland are
#                               exported (E2E_WM is weston), and MESA_SHADER_CACHE_DISABLE. Keys typed reach
#                               weston's focused window.
#                               E2E_WESTON_LAYOUT, when set, is the keyboard layout weston takes
#   wl_window PICTURE.png       waits until PICTURE.png shows anywhere on weston's screen, byte for byte, and
#                               takes that place as the program's drawing area (APP_WID is then the area,
#                               WIDTHxHEIGHT+X+Y, which app_expect and app_crosscheck take as they take a window)
#   wl_close                    a click on the close button of the window's title bar; APP_CLOSED_AT is
#                               when the X server had the click
#
# Weston places a new window itself, wherever it likes on its screen, and focuses it: nothing here clicks
# into its screen but wl_close. Its pointer stays in the screen's top-left corner, above any window's title
# bar, so that it is never in the picture.
# Needs: weston, and SDL's window decorations (libdecor's cairo plugin) for the close button.

# Settings (environment): WL_WIDTH and WL_HEIGHT, weston's screen in its own units (default 1280x800);
# WL_SCALE, its output's scale (default 1). The X window that shows it is WL_SCALE times as large, and
# must fit in E2E_SCREEN with room below it.
WL_WIDTH=${WL_WIDTH:-1280} WL_HEIGHT=${WL_HEIGHT:-800} WL_SCALE=${WL_SCALE:-1}
# The title bar that the decorations draw above the drawing area, and the close button at its right end.
WL_TITLE_BAR=$((24 * WL_SCALE)) WL_CLOSE_FROM_RIGHT=$((16 * WL_SCALE))
WL_SCREEN=

wl_start() {
    local i
    e2e_need weston
    # Weston's X11 backend makes its keymap from the X server's layout names, not from its keys: the keys
    # that x_start gives é and € do not reach it. A layout with é on a key of its own does.
    if [ -n "${E2E_WESTON_LAYOUT:-}" ]; then
        e2e_need setxkbmap
        setxkbmap -layout "$E2E_WESTON_LAYOUT" || e2e_fail "setxkbmap could not set the '$E2E_WESTON_LAYOUT' layout"
    fi
    mkdir -m 0700 "$E2E_WORK/runtime"
    XDG_RUNTIME_DIR="$E2E_WORK/runtime" weston --backend=x11-backend.so --use-pixman --width=$WL_WIDTH \
        --height=$WL_HEIGHT --scale=$WL_SCALE --socket=wayland-e2e --config="$E2E_KIT/weston.ini" >"$E2E_WORK/wm.log" 2>&1 &
    WM_PID=$!
    WL_SCREEN=$("$XWIN" find --title "Weston Compositor - screen0" --timeout "$(start_within)") ||
        { cat "$E2E_WORK/wm.log"; e2e_fail "weston did not start"; }
    for ((i = 0; i < 1000; i++)); do
        [ -S "$E2E_WORK/runtime/wayland-e2e" ] && break
        sleep 0.01
    done
    [ -S "$E2E_WORK/runtime/wayland-e2e" ] || e2e_fail "weston opened no Wayland socket"
    export XDG_RUNTIME_DIR="$E2E_WORK/runtime" WAYLAND_DISPLAY=wayland-e2e SDL_VIDEODRIVER=wayland
    # Mesa keeps no shader cache for the clients: its thread may be writing the cache when a program
    # ends, and on a busy machine that held a close up by one to two seconds.
    export MESA_SHADER_CACHE_DISABLE=true
    E2E_WM=weston
    # The pointer to weston's top-left corner, then out of its X window; the keyboard to weston's X window.
    # (Weston's screen fits in the X screen with room below it.)
    xdotool mousemove 0 0 mousemove 0 $((WL_HEIGHT * WL_SCALE + 10)) windowfocus --sync "$WL_SCREEN" ||
        e2e_fail "could not give weston the keyboard"
    e2e_log "compositor: weston (X11 backend, pixman), screen ${WL_WIDTH}x$WL_HEIGHT at scale $WL_SCALE in X window $WL_SCREEN"
}

wl_window() {
    local picture=$1 area
    area=$("$XWIN" locate "$WL_SCREEN" "$picture" "$E2E_SETTLE") ||
        e2e_fail "$(basename "$picture") is nowhere on weston's screen$(running "$APP_PID" || echo ' (the program has ended)')"
    APP_WID=$area
    area=${area#*+}
    APP_AREA_X=${area%+*} APP_AREA_Y=${area#*+}
    e2e_log "drawing area at ($APP_AREA_X, $APP_AREA_Y) on the X screen: $(basename "$picture") there, byte for byte"
}

wl_close() {
    local width=${APP_WID%%x*} x y at fd_in fd_out
    running "$APP_PID" || e2e_fail "the program ended before the window was closed"
    x=$((APP_AREA_X + width - WL_CLOSE_FROM_RIGHT)) y=$((APP_AREA_Y - WL_TITLE_BAR / 2))
    # One xdotool, reading its commands as they come: it puts the pointer on the close button, then
    # clicks, and tells where the pointer is once the X server has had the click. As with app_close,
    # the close is timed from then: what is timed is the close, not how long a program takes to start
    # on a busy machine.
    coproc WL_CLICK { xdotool - 2>"$E2E_WORK/click.log"; }
    fd_in=${WL_CLICK[1]} fd_out=${WL_CLICK[0]}
    printf 'mousemove %d %d\ngetmouselocation\n' $x $y >&"$fd_in"
    read -r -t 10 -u "$fd_out" at && [[ $at == "x:$x y:$y "* ]] ||
        e2e_fail "xdotool could not put the pointer on the close button ($at): $(cat "$E2E_WORK/click.log")"
    printf 'click 1\ngetmouselocation\n' >&"$fd_in"
    read -r -t 10 -u "$fd_out" at || e2e_fail "xdotool could not click the close button: $(cat "$E2E_WORK/click.log")"
    APP_CLOSED_AT=$EPOCHREALTIME
    # Then the pointer back to its corner, and out: a window opened next is never under it.
    printf 'mousemove 0 0\nmousemove 0 %d\n' $((WL_HEIGHT * WL_SCALE + 10)) >&"$fd_in"
    exec {fd_in}>&-
    wait "$WL_CLICK_PID" || e2e_fail "xdotool failed: $(cat "$E2E_WORK/click.log")"
}
