#!/usr/bin/env bash
# pisica.exe read as a screen reader reads it, through UI Automation, under Wine: uia_client.exe (beside
# pisica.exe), a client in a process of its own, plays a whole game, typing each key into the window,
# and prints at each wait what the window's element says: its Name, ControlType (Document), LiveSetting
# (Polite) and FullDescription, the current screen's words. Each wait must say, in order, the words
# pisica-headless's listener heard at the same wait (PISICA_WORDS), the panels' rows with their places'
# words; in Romanian, then in English. Wine 8 shows no more: reading the text pattern ends the caller in
# its stubs, and it neither delivers events nor has notifications, so these are not asked here.
#
# Usage: uia_under_wine.sh PISICA_EXE PISICA_HEADLESS XWIN MATRICE_IN ARTIFACTS
# Needs: wine (64-bit) and what the kit (../kit/kit.sh) needs.
set -uo pipefail

exe=$(realpath -m "$1") headless=$(realpath "$2") data=$(realpath "$4")
source "$(dirname "$0")/../kit/kit.sh"

e2e_begin wine.uia "$5" "$(realpath "$3")"
[ -f "$exe" ] || e2e_skip "no $exe: make windows builds it"
client=$(dirname "$exe")/uia_client.exe
[ -f "$client" ] || e2e_skip "no $client: make windows builds it"
play_setup "$headless" "$data"
x_start openbox
begun=$SECONDS
wine_start "$E2E_WORK/prefix"

# by_ear LANG NAME: a whole game in LANG, read through the client; NAME the screen's name there.
by_ear() {
    local lang=$1 name=$2 script bytes status
    script=$(keys_script "${game_keys[@]}")
    # The client takes each key as its byte's value.
    read -r -a bytes < <(printf '%b' "$script" | od -An -v -tu1 | tr -s ' \n' '  ')
    # What the listener hears at each wait, as pisica-headless hears it: the screen's words so far.
    (cd "$E2E_REFS" && PISICA_KEYS=$script PISICA_WORDS="$E2E_WORK/heard" timeout 20 "$headless" --lang "$lang" \
        >/dev/null 2>&1) || e2e_fail "pisica-headless --lang $lang did not play the game"
    python3 "$(dirname "$0")/../kit/words.py" --waits "$E2E_WORK/heard" "name $name" "control type 50030" "live setting 1" \
        >"$E2E_WORK/expected" || e2e_fail "pisica-headless's record of the words is not well formed"

    app_start "$E2E_GAME_DIR" wine "$exe" --lang "$lang"
    timeout 120 wine "$client" "${bytes[@]}" >"$E2E_WORK/read" 2>"$E2E_WORK/client.err" </dev/null
    status=$?
    tr -d '\r' <"$E2E_WORK/read" >"$E2E_WORK/read.txt"
    if ! diff -u "$E2E_WORK/expected" "$E2E_WORK/read.txt"; then
        e2e_fail "the window's element did not say what the listener heard (client status $status:" \
            "$(tr -d '\r' <"$E2E_WORK/client.err"))"
    fi
    [ $status -eq 0 ] || e2e_fail "the client ended with status $status: $(tr -d '\r' <"$E2E_WORK/client.err")"
    app_exit 0 10
    e2e_log "$(grep -c '^wait$' "$E2E_WORK/read.txt") waits read in order"
}
game ro by_ear ro "Ecranul jocului"
game en by_ear en "The game's screen"

[ ${#failed[@]} -eq 0 ] || e2e_fail "${#failed[@]} games failed: ${failed[*]}"
e2e_log "all games read in $((SECONDS - begun)) s"
