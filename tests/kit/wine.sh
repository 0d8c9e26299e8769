# wine.sh — a Windows program under Wine, in the X server that x_start began. Part of the kit (kit.sh
# sources it). The Wine tests start openbox there, as every desktop has a window manager: without one,
# Wine waits two seconds for the manager's answer whenever a framed window leaves the screen, as the
# game's does at closegraph.
#
#   wine_start PREFIX     a 64-bit Wine prefix made afresh in PREFIX, and its wineserver kept up until
#                         the test ends (a game then starts in about a second). With E2E_WINE_TEMPLATE
#                         (the build's, for the Wine tests) the prefix is a copy of one that wineboot
#                         made there once for this Wine, the first test to need it making it while the
#                         others wait: each test still has a prefix of its own. From then on E2E_WM is
#                         wine: start_game takes the window where Wine puts it, a picture may take
#                         longer to come (E2E_SETTLE 15 s unless set), and a game's last key must end
#                         it as fast as a close (E2E_END_WITHIN 0.5 s), for pisica.exe ends without a wait
#   game NAME FUNCTION [ARG...]
#                         runs FUNCTION as one game, in a subshell of its own, and logs ok or FAIL with its
#                         log; a failed game's name goes to `failed`, which the driver checks at its end
#
# Needs: wine (64-bit).

# The wineserver goes down before the X server and the work directory that holds its prefix.
wine_cleanup() {
    local status=$?
    wineserver -k >/dev/null 2>&1
    (exit $status)
    e2e_cleanup
}

# wine_boot PREFIX: wineboot makes a prefix in PREFIX, and its wineserver has ended.
wine_boot() {
    WINEPREFIX=$1 wine wineboot --init >"$E2E_WORK/wineboot.log" 2>&1 || { cat "$E2E_WORK/wineboot.log"; e2e_fail "wineboot failed"; }
    WINEPREFIX=$1 wineserver -w
}

# wine_template: E2E_WINE_TEMPLATE holds a prefix that wineboot made for this Wine and these settings,
# made now if it does not (under a lock: the Wine tests run side by side).
wine_template() {
    local stamp
    stamp="$(wine --version) $WINEARCH $WINEDLLOVERRIDES"
    mkdir -p "$(dirname "$E2E_WINE_TEMPLATE")"
    (
        flock 9
        [ "$(cat "$E2E_WINE_TEMPLATE/.made-by" 2>/dev/null)" = "$stamp" ] && exit 0
        rm -rf "$E2E_WINE_TEMPLATE" "$E2E_WINE_TEMPLATE.new"
        wine_boot "$E2E_WINE_TEMPLATE.new"
        printf '%s\n' "$stamp" >"$E2E_WINE_TEMPLATE.new/.made-by"
        mv "$E2E_WINE_TEMPLATE.new" "$E2E_WINE_TEMPLATE"
    ) 9>"$E2E_WINE_TEMPLATE.lock" || e2e_fail "no Wine prefix in $E2E_WINE_TEMPLATE"
}

wine_start() {
    local begun=$SECONDS
    E2E_DEPS=windows e2e_need wine wineserver
    trap wine_cleanup EXIT
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if [ -n "${E2E_WINE_TEMPLATE:-}" ]; then
        wine_template
        cp -a "$E2E_WINE_TEMPLATE" "$WINEPREFIX" || e2e_fail "the Wine prefix could not be copied to $WINEPREFIX"
        rm -f "$WINEPREFIX/.made-by"
    else
        wine_boot "$WINEPREFIX"
    fi
    # Wine reads the Unix command line in the locale's character set: UTF-8, for a file's name beyond
    # the ANSI code page.
    export LC_ALL=C.UTF-8
    # Kept up between games; a minute after the last, should the test be killed before wine_cleanup.
    wineserver -p60 >/dev/null 2>&1 </dev/null
    E2E_WM=wine
    # Wine maps its own libraries on a game's first start: a picture gets more time than on Linux.
    E2E_SETTLE=${E2E_SETTLE_GIVEN:-15}
    E2E_END_WITHIN=0.5
    e2e_log "Wine prefix ready in $((SECONDS - begun)) s"
}

failed=()
# game NAME FUNCTION [ARG...]: one game, in a subshell of its own so that a failure ends this game
# only and takes its program down with it.
game() {
    local name=$1
    shift
    (
        E2E_WORK=$(mktemp -d "$E2E_WORK/$name.XXXX")
        trap 'stop_pid "$APP_PID"' EXIT
        "$@"
    ) >"$E2E_WORK/$name.log" 2>&1
    if [ $? -eq 0 ]; then
        # With how it ended: the figure its time limit holds.
        e2e_log "ok   $name$(sed -n 's/.*\(program ended .*\)/: \1/p' "$E2E_WORK/$name.log" | tail -n 1)"
    else
        failed+=("$name")
        e2e_log "FAIL $name:"
        sed 's/^/       /' "$E2E_WORK/$name.log"
    fi
}

