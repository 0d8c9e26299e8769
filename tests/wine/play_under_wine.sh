#!/usr/bin/env bash
# pisica.exe, the Windows build, played under Wine in a virtual X server under openbox: every
# scenario of tests/scenarios.json that names the runner "wine", the same that the Linux window tests
# play. Wherever the game waits, the window's drawing area must equal, byte for byte, the canvas
# pisica-headless draws for the same keys; a close of the window, and a game's last key, must end the
# game with status 0 at once; with --voice, the same, and one line on standard error about speech. One Wine prefix and one wineserver serve every scenario; each game starts
# afresh. Then after_closegraph.exe (beside pisica.exe), which runs on after closegraph: its window must
# leave the screen as fast as a game ends.
#
# Usage: play_under_wine.sh PISICA_EXE PISICA_HEADLESS XWIN MATRICE_IN ARTIFACTS
# Needs: wine (64-bit) and what the kit (../kit/kit.sh) needs. A failed game leaves its pictures in ARTIFACTS.
set -uo pipefail

exe=$(realpath -m "$1") headless=$(realpath "$2") data=$(realpath "$4")
source "$(dirname "$0")/../kit/kit.sh"

e2e_begin wine "$5" "$(realpath "$3")"
[ -f "$exe" ] || e2e_skip "no $exe: make windows builds it"
play_setup "$headless" "$data"
E2E_PROGRAM=(wine "$exe")
x_start openbox
begun=$SECONDS
wine_start "$E2E_WORK/prefix"

for scenario in $(scenarios on wine); do
    scenario_load "$scenario"
    for ((n = 1; n <= ${#SCENARIO_GAMES[@]}; n++)); do game "${SCENARIO_GAMES[n - 1]}" play "$scenario" $n; done
done
# The whole game once more in each catalog's language: pisica.exe --lang LL against pisica-headless
# --lang LL, the same face drawing every script.
for po in "$(dirname "$0")"/../../po/*.po; do
    lang=$(basename "$po" .po)
    [ "$lang" != ro ] || continue  # played in Romanian above
    E2E_LANG=$lang game "game.$lang" play game
done

# The voice from the start (pisica.exe --voice): Wine's speech is stubs, so the game says why its voice
# cannot speak, in one line on standard error (a file here, so no message box is shown beside it), and
# plays the whole game exactly as without the voice. F2 and F3, the voice's keys, never reach the game:
# at the intro, a key that reached it would end the game; the voice that cannot speak says nothing more.
said_once() {
    local said
    said=$(tr -d '\r' <"$E2E_WORK/app.err")
    [[ $said =~ ^pisica:\ Vocea\ nu\ poate\ vorbi:\ [^$'\n']+$ ]] ||
        e2e_fail "standard error holds '$said', not the one line 'pisica: Vocea nu poate vorbi: ...'"
    e2e_log "said: $said"
}
voice_from_start() {
    E2E_PROGRAM=(wine "$exe" --voice)
    play game
    said_once
}
voice_keys() {
    E2E_PROGRAM=(wine "$exe" --voice)
    scenario_load game
    start_game
    app_keys F2 F3 F2 F3
    check intro
    ends_with 0
    said_once
}
# Closed with the voice on: the voice goes with the window, and the game ends at once, with 0.
voice_close() {
    E2E_PROGRAM=(wine "$exe" --voice)
    scenario_load game
    start_game
    app_keys F2 F2
    close_window
    app_exit 0 "$E2E_END_WITHIN" "$APP_CLOSED_AT"
    said_once
}
game voice voice_from_start
game voice_keys voice_keys
game voice_close voice_close

# A program that runs on after closegraph: its window leaves the screen at closegraph, as fast as a
# game ends, and not only when its process ends.
after_exe=$(dirname "$exe")/after_closegraph.exe
after_closegraph() {
    [ -f "$after_exe" ] || e2e_fail "no $after_exe: make windows builds it"
    app_start "$E2E_GAME_DIR" wine "$after_exe"
    app_window "after closegraph" 320 200
    app_keys space
    app_window_gone "$E2E_END_WITHIN" "$EPOCHREALTIME"
}
game after_closegraph after_closegraph

# A data file as game_by_path gives it, checked from a command prompt; and a file that is not there,
# refused before any window.
dropped="$E2E_WORK/Tablele mele/tablă nouă.in"
mkdir -p "$E2E_WORK/Tablele mele"
data_copy notepad "$data" "$dropped"
dropped_windows=$(winepath -w "$dropped") || e2e_fail "winepath cannot name $dropped"
(cd "$E2E_GAME_DIR" && wine "$exe" --check "$dropped_windows" >"$E2E_GAME_DIR/check.out" 2>&1 </dev/null)
status=$?
if [ $status -eq 0 ] && tr -d '\r' <"$E2E_GAME_DIR/check.out" | grep -qx "Toate cele 5 table respectă sugestiile."; then
    e2e_log "ok   check"
else
    failed+=(check)
    e2e_log "FAIL check: status $status:$(sed 's/^/       /' "$E2E_GAME_DIR/check.out")"
fi
(cd "$E2E_GAME_DIR" && wine "$exe" --check --lang=en "$dropped_windows" >"$E2E_GAME_DIR/check.en.out" 2>&1 </dev/null)
status=$?
if [ $status -eq 0 ] && tr -d '\r' <"$E2E_GAME_DIR/check.en.out" | grep -qx "All 5 boards follow their hints."; then
    e2e_log "ok   check.en"
else
    failed+=(check.en)
    e2e_log "FAIL check.en: status $status:$(sed 's/^/       /' "$E2E_GAME_DIR/check.en.out")"
fi
(cd "$E2E_GAME_DIR" && env -u DISPLAY timeout -k 1 20 wine "$exe" 'Z:\nu este aici.in' >"$E2E_GAME_DIR/missing.out" \
    2>"$E2E_GAME_DIR/missing.err" </dev/null)
status=$?
if [ $status -eq 2 ] && [ ! -s "$E2E_GAME_DIR/missing.out" ] &&
    [ "$(tr -d '\r' <"$E2E_GAME_DIR/missing.err")" = 'pisica: Z:\nu este aici.in nu poate fi deschis' ]; then
    e2e_log "ok   missing_file"
else
    failed+=(missing_file)
    e2e_log "FAIL missing_file: status $status, stdout '$(cat "$E2E_GAME_DIR/missing.out")', stderr '$(cat "$E2E_GAME_DIR/missing.err")'"
fi

# no_display NAME OUTPUT COMMAND...: started without a display in the game's folder, COMMAND ends with
# status 1, and OUTPUT (a file there) holds exactly the one line.
no_display() {
    local name=$1 out="$E2E_GAME_DIR/$2" status
    shift 2
    (cd "$E2E_GAME_DIR" && env -u DISPLAY timeout -k 1 20 "$@" >"$E2E_GAME_DIR/$name.stdout" 2>/dev/null </dev/null)
    status=$?
    if [ $status -eq 1 ] && printf 'Tentativa nereusita ...' | cmp -s - "$out"; then
        e2e_log "ok   $name"
    else
        failed+=("$name")
        e2e_log "FAIL $name: status $status, $2:$(od -An -c "$out" 2>&1)"
    fi
}
# Its standard output holds the line.
no_display no_display no_display.stdout wine "$exe"
# The same from a command prompt that redirects the game's output to a file: the prompt waits for the
# console program and takes its status, and the file holds the line.
cp "$exe" "$E2E_GAME_DIR/pisica.exe"
no_display no_display_prompt prompt.out wine cmd /c 'pisica.exe > prompt.out'

[ ${#failed[@]} -eq 0 ] || e2e_fail "${#failed[@]} games failed: ${failed[*]}"
e2e_log "all games passed in $((SECONDS - begun)) s"
