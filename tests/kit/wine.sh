# wine.sh — a Windows program under Wine, in the X server that x_start began. Part of the kit (kit.sh
# sources it). The Wine tests start openbox there, as every desktop has a window manager: without one,
# Wine waits two seconds for the manager's answer whenever a framed window leaves the screen, as the
# game's does at closegraph.
#
#   wine_start PREFIX     a 64-bit Wine prefix made afresh in PREFIX, and its wineserver kept up until
#                         the test ends (a game then starts in about a second). From then on E2E_WM is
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

wine_start() {
    local begun=$SECONDS
    E2E_DEPS=windows e2e_need wine wineserver
    trap wine_cleanup EXIT
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wine wineboot --init >"$E2E_WORK/wineboot.log" 2>&1 || { cat "$E2E_WORK/wineboot.log"; e2e_fail "wineboot failed"; }
    wineserver -w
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

