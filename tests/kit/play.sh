# play.sh — the scenarios of tests/scenarios.json, played in a real window against the canvases that
# pisica-headless draws for the same data file and keys. Part of the kit (kit.sh sources it), over
# x11.sh, wayland.sh and wine.sh.
#
#   play_setup HEADLESS DATA [DIR]  where the games and their references are made: pisica-headless draws
#                                   each reference in a folder holding a copy of DATA as matrice.in; the
#                                   program starts in DIR as it is (an installed game), or without DIR in
#                                   a fresh folder holding its own copy
#   E2E_PROGRAM=(CMD [ARG...])      the program as a player starts it (build/pisica; wine pisica.exe)
#   E2E_LANG=LL                     (from the environment) every game in that language: the program and
#                                   pisica-headless both get --lang LL before the scenario's arguments
#   scenario_load NAME              reads the scenario: its games' names (SCENARIO_GAMES), its steps, and
#                                   its settings: the arguments it gives the program and pisica-headless
#                                   (E2E_ARGS, {data} standing for the path of the data file), where the
#                                   data file goes instead of the game's folder, and in what form
#                                   (E2E_DATA_AT, E2E_DATA_FORM), its X screen (E2E_SCREEN) and its keyboard
#                                   layout under weston (E2E_WESTON_LAYOUT). Before the X server starts,
#                                   when those two matter
#   data_copy plain|notepad FROM TO the data file as it is, or as Notepad saves it as "UTF-8": a byte-order
#                                   mark before it and Windows line ends
#   start_game                      starts the program (with E2E_ARGS; in a folder without a data file when
#                                   E2E_DATA_AT puts it elsewhere) and waits for its window: at the
#                                   screen's top-left corner under X (its frame's under openbox), where the
#                                   intro shows under weston, where Wine puts it; its class and icon as
#                                   well when E2E_CLASS is set; then checks the intro
#   reference LABEL KEY...          pisica-headless's canvas once it has had KEYS and waits for the next:
#                                   REF, a PNG; what its listener heard of that screen, in
#                                   valid UTF-8, checked against the screen's texts (words.py)
#   check LABEL KEY...              the window shows the reference for KEYS
#   close_window                    closes the window as the desktop does: WM_DELETE_WINDOW, or under
#                                   weston a click on the title bar's close button
#   close_after LABEL KEY...        types KEYS at once, checks the picture they lead to (once more through
#                                   ImageMagick), then closes the window there: status 0 within 0.5 s
#   ends_with KEY                   a game's last key: status 0 within E2E_END_WITHIN seconds (2; 0.5
#                                   under Wine), nothing on standard output
#   play NAME [N]                   plays the scenario NAME (loaded unless it is the one loaded last), or
#                                   only its N-th game: each game begun with start_game, then its steps
#   scenarios ARG...                tests/scenarios.json through scenarios.py (its usage tells the ARGs)
#
# Set from tests/scenarios.json: E2E_TITLE, E2E_WIDTH, E2E_HEIGHT (the window), game_keys (the whole
# game's keys), key_bytes and keys_script KEY... (the bytes a key gives, in PISICA_KEYS' language).

E2E_LANG=${E2E_LANG:-}
E2E_PROGRAM=() E2E_ARGS=() E2E_CLASS=${E2E_CLASS:-} E2E_WESTON_LAYOUT= E2E_DATA_AT= E2E_DATA_FORM=
E2E_END_WITHIN=2
GAME_KEYS=() KEYS_AT= SCENARIO= SCENARIO_PLAN=() SCENARIO_GAMES=()

# Debian's own python3 where it is: the kit needs nothing beyond its standard library, and a wrapper
# first on the PATH may take a second to start it.
E2E_PYTHON=python3
[ ! -x /usr/bin/python3 ] || E2E_PYTHON=/usr/bin/python3
scenarios() { "$E2E_PYTHON" "$E2E_KIT/scenarios.py" "$@"; }

declare -A key_bytes=()
while IFS=$'\t' read -r -a words; do
    case ${words[0]} in
        window) E2E_TITLE=${words[1]} E2E_WIDTH=${words[2]} E2E_HEIGHT=${words[3]} ;;
        key) key_bytes[${words[1]}]=${words[2]:-} ;;
        sequence) [ "${words[1]}" != game ] || game_keys=("${words[@]:2}") ;;
    esac
done < <(scenarios kit)
unset words
[ -n "${E2E_HEIGHT:-}" ] || e2e_fail "scenarios.py could not read tests/scenarios.json"

# A name in the table gives its bytes; any other name is a character that types itself.
keys_script() {
    local k
    for k in "$@"; do
        if [ -n "${key_bytes[$k]+x}" ]; then printf '%s' "${key_bytes[$k]}"; else printf '%s' "$k"; fi
    done
}

play_setup() {
    E2E_HEADLESS=$1
    [ -x "$E2E_HEADLESS" ] || e2e_fail "no pisica-headless at '$E2E_HEADLESS'"
    [ -r "$2" ] || e2e_fail "no data file at '$2'"
    e2e_need identify import compare
    E2E_REFS=$E2E_WORK/refs
    mkdir -p "$E2E_REFS"
    cp "$2" "$E2E_REFS/matrice.in"
    if [ -n "${3:-}" ]; then
        E2E_GAME_DIR=$3
    else
        E2E_GAME_DIR=$E2E_WORK/game
        mkdir -p "$E2E_GAME_DIR"
        cp "$2" "$E2E_GAME_DIR/matrice.in"
    fi
}

scenario_load() {
    local out line words
    out=$(scenarios plan "$1") || e2e_fail "no scenario '$1' in tests/scenarios.json"
    SCENARIO=$1 SCENARIO_PLAN=() SCENARIO_GAMES=() E2E_ARGS=() E2E_WESTON_LAYOUT= E2E_DATA_AT= E2E_DATA_FORM=
    while IFS= read -r line; do
        IFS=$'\t' read -r -a words <<<"$line"
        case ${words[0]} in
            args) E2E_ARGS=("${words[@]:1}") ;;
            screen) E2E_SCREEN=${words[1]} ;;
            weston_layout) E2E_WESTON_LAYOUT=${words[1]} ;;
            data_at) E2E_DATA_AT=${words[1]} ;;
            data_form) E2E_DATA_FORM=${words[1]} ;;
            game) SCENARIO_GAMES+=("${words[1]}"); SCENARIO_PLAN+=("$line") ;;
            *) SCENARIO_PLAN+=("$line") ;;
        esac
    done <<<"$out"
}

# The scenario's arguments, {data} standing for PATH, after the language's.
args_with() {
    [ -z "$E2E_LANG" ] || printf '%s\n' --lang "$E2E_LANG"
    [ ${#E2E_ARGS[@]} -eq 0 ] || printf '%s\n' "${E2E_ARGS[@]//\{data\}/$1}"
}

data_copy() {
    case $1 in
        plain) cp "$2" "$3" ;;
        notepad) { printf '\xef\xbb\xbf'; sed 's/$/\r/' "$2"; } >"$3" ;;
        *) e2e_fail "no data form '$1' (plain or notepad)" ;;
    esac || e2e_fail "could not write $3"
}

reference() {
    local label=$1 status args=()
    shift
    [ ${#E2E_ARGS[@]} -eq 0 ] && [ -z "$E2E_LANG" ] || mapfile -t args < <(args_with "$E2E_REFS/matrice.in")
    rm -f "$E2E_REFS/$label.words"
    (cd "$E2E_REFS" && PISICA_KEYS=$(keys_script "$@") PISICA_PNG="$E2E_REFS/$label.png" \
        PISICA_TEXT="$E2E_REFS/$label.txt" PISICA_WORDS="$E2E_REFS/$label.words" \
        timeout 20 "$E2E_HEADLESS" "${args[@]}" >/dev/null 2>"$E2E_REFS/$label.err")
    status=$?
    # 3: it waits for a key past the script, as the window does now.
    [ $status -eq 3 ] || e2e_fail "pisica-headless for '$label' ended with status $status, not 3 (waiting):" \
        "$(cat "$E2E_REFS/$label.err")"
    # What a listener heard there says what the screen shows.
    "$E2E_PYTHON" "$E2E_KIT/words.py" --lang "${E2E_LANG:-ro}" "$E2E_REFS/$label.words" "$E2E_REFS/$label.txt" \
        2>"$E2E_REFS/$label.err" ||
        e2e_fail "pisica-headless for '$label': $(cat "$E2E_REFS/$label.err")"
    REF="$E2E_REFS/$label.png"
}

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
    [ "$got" = "WM_CLASS = \"$E2E_CLASS\", \"$E2E_CLASS\"" ] || e2e_fail "the window's class is '$got', not '$E2E_CLASS'"
    read -r -a icon <<<"$(xprop -id "$APP_WID" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/.*= //; s/,//g')"
    [ "${icon[0]:-}x${icon[1]:-}" = 64x64 ] || e2e_fail "the window's icon is '${icon[*]:0:2}', not 64 x 64"
    # ARGB, so a swap of red and blue shows here.
    [ "${icon[2 + 25 * 64 + 32]}" = $((0xffffa733)) ] ||
        e2e_fail "the icon's pixel (32, 25) is $(printf '%08x' "${icon[2 + 25 * 64 + 32]}"), not ffffa733"
    e2e_log "window class '$E2E_CLASS', icon 64 x 64"
}

start_game() {
    local dir=$E2E_GAME_DIR data=$E2E_GAME_DIR/matrice.in args=()
    if [ -n "$E2E_DATA_AT" ]; then
        # The data file where the scenario puts it, and the game started in a folder without one.
        data=$E2E_WORK/$E2E_DATA_AT dir=$E2E_WORK/start
        mkdir -p "${data%/*}" "$dir"
        data_copy "${E2E_DATA_FORM:-plain}" "$E2E_REFS/matrice.in" "$data"
        # A Windows program is given the file's Windows path.
        if [ "$E2E_WM" = wine ]; then data=$(winepath -w "$data") || e2e_fail "winepath cannot name $data"; fi
    fi
    [ ${#E2E_ARGS[@]} -eq 0 ] && [ -z "$E2E_LANG" ] || mapfile -t args < <(args_with "$data")
    GAME_KEYS=()
    app_start "$dir" "${E2E_PROGRAM[@]}" "${args[@]}"
    if [ "$E2E_WM" = weston ]; then
        # Weston shows no title to X, and places the window itself: it is where the intro is.
        reference intro
        wl_window "$REF"
        return
    fi
    app_window "$E2E_TITLE" "$E2E_WIDTH" "$E2E_HEIGHT"
    [ -z "$E2E_CLASS" ] || check_class_and_icon
    # At the screen's top-left corner: the drawing area itself, or the window manager's frame around it.
    case $E2E_WM in
        none) [ "$APP_AREA_X,$APP_AREA_Y" = 0,0 ] ||
            e2e_fail "the drawing area is at ($APP_AREA_X, $APP_AREA_Y), not (0, 0)" ;;
        openbox) [ "$APP_FRAME_X,$APP_FRAME_Y" = 0,0 ] ||
            e2e_fail "the window is at ($APP_FRAME_X, $APP_FRAME_Y), not (0, 0)" ;;
    esac
    check intro
}

close_window() {
    case $E2E_WM in
        weston) wl_close ;;
        *) app_close ;;
    esac
}

close_after() {
    local label=$1
    shift
    [ $# -eq 0 ] || app_keys "$@"
    check "$label" "$@"
    app_crosscheck "$label" "$REF"
    close_window
    app_exit 0 0.5 "$APP_CLOSED_AT"
}

# The end comes as the window goes, with nothing printed.
game_ended() {
    app_exit 0 "$E2E_END_WITHIN" "$KEYS_AT"
    [ ! -s "$E2E_WORK/app.out" ] || e2e_fail "it printed '$(head -c 200 "$E2E_WORK/app.out")'"
}

ends_with() {
    app_keys "$1"
    KEYS_AT=$EPOCHREALTIME
    game_ended
}

play() {
    local only=${2:-} step words label=intro game=0
    [ "$SCENARIO" = "$1" ] || scenario_load "$1"
    for step in "${SCENARIO_PLAN[@]}"; do
        IFS=$'\t' read -r -a words <<<"$step"
        [ "${words[0]}" != game ] || ((++game))
        [ -z "$only" ] || [ "$game" = "$only" ] || continue
        case ${words[0]} in
            game) start_game; label=intro ;;
            keys)
                app_keys "${words[@]:1}"
                KEYS_AT=$EPOCHREALTIME
                GAME_KEYS+=("${words[@]:1}")
                ;;
            shows) label=${words[1]}; check "$label" "${GAME_KEYS[@]}" ;;
            crosscheck) app_crosscheck "$label" "$REF" ;;
            close) close_window; app_exit 0 0.5 "$APP_CLOSED_AT" ;;
            ends) game_ended ;;
            call) "${words[@]:1}" ;;
            *) e2e_fail "scenarios.py planned a step the kit does not know: $step" ;;
        esac
    done
}
