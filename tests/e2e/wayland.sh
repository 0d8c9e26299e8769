# wayland.sh — the pieces of a real-window test under Wayland: weston, nested in the test's own X server,
# shows the program's window in its X window. Sourced after x11.sh, whose pieces it reuses.
#
#   wl_start                    weston (X11 backend, pixman renderer) in the X server that x_start began,
#                               in a runtime directory of its own; the program started from then on
#                               (app_start) is its client: WAYLAND_DISPLAY, XDG_RUNTIME_DIR and
#                               SDL_VIDEODRIVER=wayland are exported. Keys typed reach weston's focused window.
#   wl_window PICTURE.png       waits until PICTURE.png shows anywhere on weston's screen, byte for byte, and
#                               takes that place as the program's drawing area (APP_WID is then the area,
#                               WIDTHxHEIGHT+X+Y, which app_expect and app_crosscheck take as they take a window)
#   wl_close                    a click on the close button of the window's title bar, once the button is
#                               lit up under the pointer; APP_CLOSED_AT is when the click began
#
# Weston places a new window itself, wherever it likes on its screen, and focuses it: nothing here clicks
# into its screen but wl_close. Its pointer stays in the screen's top-left corner, above any window's title
# bar, so that it is never in the picture. Its desktop has no panel (a stray click there would open a
# terminal), no lock screen and a white background, so that no picture of the program is there before
# the program has drawn it.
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
    mkdir -m 0700 "$E2E_WORK/runtime"
    cat >"$E2E_WORK/weston.ini" <<'EOF'
[core]
idle-time=0

[shell]
panel-position=none
locking=false
background-color=0xffffffff
animation=none
startup-animation=none
close-animation=none
EOF
    XDG_RUNTIME_DIR="$E2E_WORK/runtime" weston --backend=x11-backend.so --use-pixman --width=$WL_WIDTH \
        --height=$WL_HEIGHT --scale=$WL_SCALE --socket=wayland-e2e --config="$E2E_WORK/weston.ini" >"$E2E_WORK/wm.log" 2>&1 &
    WM_PID=$!
    WL_SCREEN=$("$XWIN" find --title "Weston Compositor - screen0" --timeout 10) ||
        { cat "$E2E_WORK/wm.log"; e2e_fail "weston did not start"; }
    for ((i = 0; i < 1000; i++)); do
        [ -S "$E2E_WORK/runtime/wayland-e2e" ] && break
        sleep 0.01
    done
    [ -S "$E2E_WORK/runtime/wayland-e2e" ] || e2e_fail "weston opened no Wayland socket"
    export XDG_RUNTIME_DIR="$E2E_WORK/runtime" WAYLAND_DISPLAY=wayland-e2e SDL_VIDEODRIVER=wayland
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
    local width=${APP_WID%%x*} x y spot i
    running "$APP_PID" || e2e_fail "the program ended before the window was closed"
    x=$((APP_AREA_X + width - WL_CLOSE_FROM_RIGHT)) y=$((APP_AREA_Y - WL_TITLE_BAR / 2))
    # The pointer over the button first, until the decorations light it up: they have seen the pointer
    # there (a click that comes with the pointer can be lost on a busy machine). What is watched lies up
    # and left of the pointer, where weston's arrow never covers the button. Then the click, and the
    # pointer back to its corner, and out: a window opened next is never under it.
    spot="6x6+$((x - 8))+$((y - 8))"
    "$XWIN" capture "$spot" "$E2E_WORK/button.png" || e2e_fail "could not capture the close button"
    xdotool mousemove $x $y || e2e_fail "xdotool could not move the pointer to the close button"
    for ((i = 0; i < 250; i++)); do
        "$XWIN" capture "$spot" "$E2E_WORK/button-now.png" || e2e_fail "could not capture the close button"
        cmp -s "$E2E_WORK/button.png" "$E2E_WORK/button-now.png" || break
        sleep 0.02
    done
    ((i < 250)) || e2e_fail "the close button did not light up under the pointer within 5 s"
    APP_CLOSED_AT=$EPOCHREALTIME
    xdotool click 1 mousemove 0 0 mousemove 0 $((WL_HEIGHT * WL_SCALE + 10)) || e2e_fail "xdotool could not click the close button"
}
