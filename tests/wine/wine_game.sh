# wine_game.sh — the pieces of a Wine test of pisica.exe, over ../e2e/x11.sh: sourced by a test driver
# (bash) after x11.sh, with `headless` set to pisica-headless and `refs` to the folder where its
# reference canvases are made (holding the same matrice.in as the game's folder).
#
#   wine_start PREFIX     a 64-bit Wine prefix made afresh in PREFIX, and its wineserver kept up until
#                         the test ends (a game then starts in about a second)
#   start_game DIR EXE [ARG...]   starts EXE under Wine in DIR, with ARGs, and waits for its window
#   check LABEL KEY...    the window shows pisica-headless's canvas for these keys, where it waits
#   ends_with KEY         a game's last key: status 0 at once, nothing printed
#   whole_game            the whole game of ../e2e/game_keys.sh, checked at every wait
# and the key table, from ../e2e/game_keys.sh.
#
# Needs: wine (64-bit) and what ../e2e/x11.sh needs.

title=" R A D U GAME "
# Wine maps its own libraries on a game's first start: give a picture more time than on Linux.
E2E_SETTLE=${E2E_SETTLE:-15}
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/game_keys.sh"

# The wineserver goes down before the X server and the work directory that holds its prefix.
wine_cleanup() {
    local status=$?
    wineserver -k >/dev/null 2>&1
    (exit $status)
    e2e_cleanup
}

wine_start() {
    local begun=$SECONDS
    e2e_need wine wineserver
    trap wine_cleanup EXIT
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wine wineboot --init >"$E2E_WORK/wineboot.log" 2>&1 || { cat "$E2E_WORK/wineboot.log"; e2e_fail "wineboot failed"; }
    wineserver -w
    wineserver -p >/dev/null 2>&1 </dev/null
    e2e_log "Wine prefix ready in $((SECONDS - begun)) s"
}

start_game() {
    app_start "$1" wine "${@:2}"
    app_window "$title" 1200 650
}

check() {
    local label=$1 status
    shift
    (cd "$refs" && PISICA_KEYS=$(keys_script "$@") PISICA_PNG="$refs/$label.png" "$headless" >/dev/null 2>&1)
    status=$?
    [ $status -eq 3 ] || e2e_fail "pisica-headless for '$label' ended with status $status, not 3 (waiting)"
    app_expect "$label" "$refs/$label.png"
}

# The window goes with the process, as on a close: the end takes no longer than a close's.
ends_with() {
    local since
    app_keys "$1"
    since=$EPOCHREALTIME
    app_exit 0 0.5 "$since"
    [ ! -s "$E2E_WORK/app.out" ] || e2e_fail "it printed '$(cat "$E2E_WORK/app.out")'"
}

whole_game() {
    local i n=${#game_keys[@]}
    check intro
    for ((i = 1; i < n; i++)); do
        app_keys "${game_keys[i - 1]}"
        check "$(printf 'key%02d-%s' "$i" "${game_keys[i - 1]}")" "${game_keys[@]:0:i}"
    done
    ends_with "${game_keys[n - 1]}"
}
