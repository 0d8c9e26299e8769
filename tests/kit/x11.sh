# x11.sh — a real window under X, for any program: the X server, the window manager, and the program's
# window found, focused, typed into, captured and closed. Part of the kit (kit.sh sources it).
#
#   e2e_begin NAME [ARTIFACTS] [XWIN]
#                                   starts a test: a work directory of its own (E2E_WORK), and a trap that
#                                   stops everything started below and removes the directory, however
#                                   the test ends. A difference's pictures go to ARTIFACTS
#   x_start none|openbox            an Xvfb of its own on a free display (DISPLAY is exported), and the
#                                   window manager if one is named, ready to manage windows (E2E_WM)
#   app_start DIR CMD [ARG...]      runs the program in DIR (APP_PID); its output goes to files. Once it
#                                   has ended, another may be started the same way
#   app_window TITLE WIDTH HEIGHT [--by-title]
#                                   waits for the program's window (APP_WID) and checks its title and the
#                                   size of its drawing area; keys typed from then on reach it. --by-title:
#                                   the window of any process with that title (the program was started by
#                                   a launcher, whose process APP_PID is)
#   app_keys KEY...                 types keys (xdotool key names: 1 a x Return space Escape ...)
#   app_expect LABEL PICTURE.png    waits until the drawing area shows PICTURE.png byte for byte; when it
#                                   never does, fails and leaves the two pictures and their difference in
#                                   ARTIFACTS, beside the test log
#   app_crosscheck LABEL PICTURE.png  the same comparison once more through ImageMagick (import, compare)
#   app_expect_view LABEL PICTURE.png X Y WIDTH HEIGHT
#                                   the same for a scaled window: the drawing area shows PICTURE.png in the
#                                   rectangle WIDTHxHEIGHT at (X, Y), black around it; a whole multiple of
#                                   its size in exact blocks, a smaller one as box averages (xwin expect-view)
#   app_close                       asks the window to close as a window manager does (WM_DELETE_WINDOW);
#                                   APP_CLOSED_AT is when the X server had the request ($EPOCHREALTIME's form)
#   app_exit STATUS WITHIN [SINCE]  the program ends with STATUS within WITHIN seconds: from SINCE (an
#                                   $EPOCHREALTIME; else now) to the moment its process ended
#   app_window_gone WITHIN [SINCE]  the program's window leaves the screen within WITHIN seconds, the
#                                   same way, while the program runs on
#   e2e_fail MESSAGE                fails the test
#   e2e_log MESSAGE                 a line of the test's log, with the seconds since it began
#   running PID, stop_pid PID       whether a process still runs; ends one that this test started
#
# Settings (environment): E2E_SETTLE, seconds a picture may take to appear after a key (default 5); a
# start (the X server's, the window manager's, a window's, the focus's) may take twice that (start_within);
# E2E_SCREEN, the X screen (default 1280x1024x24; the capture needs 8 bits a channel).
# Needs: Xvfb (xvfb), xdotool, xmodmap (x11-xserver-utils), openbox; identify, import and compare
# (imagemagick) for the pictures (play.sh's play_setup asks for them); the xwin helper (xwin.c).

E2E_SETTLE=${E2E_SETTLE:-5}
E2E_SCREEN=${E2E_SCREEN:-1280x1024x24}
APP_PID= APP_WID= APP_FD= WM_PID= XVFB_PID= E2E_WM=

# The seconds a start may take: twice E2E_SETTLE, read when asked, since a runner may set it after this.
start_within() { echo $((2 * ${E2E_SETTLE%%.*})); }

# Each line with the seconds since the test began.
e2e_log() {
    local ms
    to_usec "$EPOCHREALTIME"
    ms=$(((USEC - ${E2E_T0:-$USEC}) / 1000))
    printf '%3d.%03d %s\n' $((ms / 1000)) $((ms % 1000)) "$*"
}

e2e_fail() {
    e2e_log "FAIL: $*"
    if [ -n "${E2E_WORK:-}" ] && [ -s "$E2E_WORK/app.err" ]; then
        printf -- '--- the program'"'"'s standard error:\n'
        tail -n 20 "$E2E_WORK/app.err"
    fi
    exit 1
}

e2e_begin() {
    to_usec "$EPOCHREALTIME"
    E2E_NAME=$1 E2E_ARTIFACTS=${2:-} XWIN=${3:-} E2E_T0=$USEC
    E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/pisica-e2e.XXXXXX")
    if [ -n "$E2E_ARTIFACTS" ]; then
        mkdir -p "$E2E_ARTIFACTS"
        rm -f "$E2E_ARTIFACTS/$E2E_NAME".*.png
    fi
    trap e2e_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP
}

# A process is gone when it no longer exists or is only waiting to be reaped.
running() {
    local state
    [ -n "$1" ] && [ -r "/proc/$1/stat" ] || return 1
    state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1) || return 1
    [ -n "$state" ] && [ "$state" != Z ]
}

# Ends one process that this test started: politely, then at once.
stop_pid() {
    local pid=$1 i
    running "$pid" || return 0
    kill -TERM "$pid" 2>/dev/null || true
    for ((i = 0; i < 100; i++)); do running "$pid" || break; sleep 0.02; done
    ! running "$pid" || kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

e2e_cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    stop_pid "$APP_PID"
    stop_pid "$WM_PID"
    stop_pid "$XVFB_PID"
    [ -n "$APP_FD" ] && exec {APP_FD}<&-
    [ -n "${E2E_WORK:-}" ] && rm -rf "$E2E_WORK"
    exit "$status"
}

# Xvfb's keyboard is a US one: it has no key for é or €. Given such a keysym, xdotool binds it to a spare
# key just for that press and unbinds it after, and a program that reads its keymap in its own time
# (Wine) may see the press before the new binding, and lose it. So the keysyms the tests type that the
# keyboard lacks get keys of their own from the start, as a player's own layout has them.
x_bind_keysyms() {
    local free=() sym
    read -r -a free < <(xmodmap -pke | awk 'NF == 3 { printf "%s ", $2 } END { print "" }')
    for sym in eacute EuroSign; do
        [ ${#free[@]} -gt 0 ] || e2e_fail "no spare key in the X server's keymap for $sym"
        xmodmap -e "keycode ${free[0]} = $sym" || e2e_fail "xmodmap could not bind $sym"
        free=("${free[@]:1}")
    done
}

# The X server's root is white, so that no picture of a program, nor its black, is on the screen before
# the program has drawn it.
x_start() {
    local wm=$1 i display=
    [ -x "$XWIN" ] || e2e_fail "no xwin helper at '$XWIN'"
    e2e_need Xvfb xdotool xmodmap
    # -displayfd: the server picks a free display itself and writes its number once it accepts clients.
    # A file of its own for each server: a second server started in the same test must not be taken
    # for the first, whose number the first's file still holds until the new one is opened.
    local said
    said=$(mktemp "$E2E_WORK/display.XXXXXX")
    Xvfb -displayfd 9 -screen 0 "$E2E_SCREEN" -wr -nolisten tcp -noreset 9>"$said" \
        >"$E2E_WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local within end
    within=$(start_within)
    end=$((SECONDS + within))
    while ((SECONDS <= end)); do
        [ -s "$said" ] && read -r display <"$said" && [ -n "$display" ] && break
        running "$XVFB_PID" || { cat "$E2E_WORK/xvfb.log"; e2e_fail "Xvfb did not start"; }
        sleep 0.01
    done
    [ -n "$display" ] || e2e_fail "Xvfb gave no display within $within s"
    export DISPLAY=":$display"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
    e2e_log "X server: Xvfb on $DISPLAY ($E2E_SCREEN)"
    x_bind_keysyms
    E2E_WM=$wm
    case $wm in
        none) ;;
        openbox)
            e2e_need openbox
            # Its default configuration, whatever the user's own.
            mkdir -p "$E2E_WORK/home"
            HOME="$E2E_WORK/home" XDG_CONFIG_HOME="$E2E_WORK/home/.config" openbox --sm-disable \
                >"$E2E_WORK/wm.log" 2>&1 &
            WM_PID=$!
            "$XWIN" wait-wm --timeout "$(start_within)" || { cat "$E2E_WORK/wm.log"; e2e_fail "openbox did not start"; }
            e2e_log "window manager: openbox"
            ;;
        *) e2e_fail "unknown window manager '$wm' (none or openbox)" ;;
    esac
}

app_start() {
    local dir=$1
    shift
    # A program started again after one that ended gets a pipe of its own.
    [ -z "$APP_FD" ] || exec {APP_FD}<&-
    rm -f "$E2E_WORK/app.fifo"
    mkfifo "$E2E_WORK/app.fifo"
    exec {APP_FD}<>"$E2E_WORK/app.fifo"
    # The subshell tells the program's process id, then its exit status and when it ended, through the pipe.
    (
        cd "$dir" || exit
        "$@" >"$E2E_WORK/app.out" 2>"$E2E_WORK/app.err" </dev/null &
        echo "$!" >&"$APP_FD"
        wait "$!"
        echo "$? $EPOCHREALTIME" >&"$APP_FD"
    ) &
    read -r -t 5 -u "$APP_FD" APP_PID || e2e_fail "could not start $*"
    e2e_log "program: $* (process $APP_PID)"
}

app_window() {
    local title=$1 width=$2 height=$3 got geometry by within
    # By process, so that no other program's window is ever picked.
    by=(--pid "$APP_PID")
    [ "${4:-}" = --by-title ] && by=(--title "$title")
    # When none comes, xwin tells what it saw on standard error: no window made at all, or one made and
    # never mapped, or mapped under a frame that was not shown.
    within=$(start_within)
    APP_WID=$("$XWIN" find "${by[@]}" --timeout "$within" 2>"$E2E_WORK/find.err") ||
        e2e_fail "no window (${by[*]}) within $within s: $(tr '\n' ' ' <"$E2E_WORK/find.err")$(running "$APP_PID" || app_ended)"
    got=$("$XWIN" title "$APP_WID") || e2e_fail "the window has no title"
    [ "$got" = "$title" ] || e2e_fail "the window is titled '$got', not '$title'"
    read -r -a geometry <<<"$("$XWIN" geometry "$APP_WID")"
    [ "${geometry[2]}x${geometry[3]}" = "${width}x$height" ] ||
        e2e_fail "the drawing area is ${geometry[2]}x${geometry[3]}, not ${width}x$height"
    APP_AREA_X=${geometry[0]} APP_AREA_Y=${geometry[1]} APP_FRAME_X=${geometry[4]} APP_FRAME_Y=${geometry[5]}
    e2e_log "window $APP_WID: '$got', drawing area ${width}x$height at ($APP_AREA_X, $APP_AREA_Y)," \
        "top-level window at ($APP_FRAME_X, $APP_FRAME_Y)"
    "$XWIN" focus "$APP_WID" --timeout "$within" || e2e_fail "keys would not reach the window"
}

# app_window_gone WITHIN [SINCE]: the program's window leaves the screen (no window of its process is
# viewable any more) within WITHIN seconds from SINCE (an $EPOCHREALTIME; else now), while the program
# itself still runs.
app_window_gone() {
    local within=$1 since=${2:-$EPOCHREALTIME} limit from took
    to_usec "$within"
    limit=$USEC
    to_usec "$since"
    from=$USEC
    while "$XWIN" find --pid "$APP_PID" --timeout 0 >/dev/null 2>&1; do
        to_usec "$EPOCHREALTIME"
        ((USEC - from <= limit)) || e2e_fail "the window is still on the screen $within s later"
        sleep 0.01
    done
    to_usec "$EPOCHREALTIME"
    took=$(((USEC - from) / 1000))
    running "$APP_PID" || e2e_fail "the program ended with its window, after $took ms$(app_ended)"
    e2e_log "window gone after $took ms (at most $within s), the program still running"
}

# How a program that should still run has ended: its status and what it printed.
app_ended() {
    local status= ended
    read -r -t 1 -u "$APP_FD" status ended
    printf ' (the program has ended with status %s%s)' "${status:-?}" \
        "$([ -s "$E2E_WORK/app.out" ] && printf ', printing "%s"' "$(head -c 200 "$E2E_WORK/app.out")")"
}

app_keys() {
    running "$APP_PID" || e2e_fail "the program ended before the keys $*"
    xdotool key -- "$@" || e2e_fail "xdotool could not type $*"
}

# Keeps the expected picture, the window's and their difference beside the test log.
keep_pictures() {
    local label=$1 expected=$2 actual=$3 base="$E2E_ARTIFACTS/$E2E_NAME.$1"
    cp "$expected" "$base.expected.png"
    [ -s "$actual" ] && cp "$actual" "$base.window.png"
    if [ -s "$actual" ]; then
        compare -metric AE "$expected" "$actual" "$base.diff.png" >/dev/null 2>&1
        e2e_log "pictures: $base.{expected,window,diff}.png"
    else
        e2e_log "pictures: $base.expected.png (no capture of the window)"
    fi
}

app_expect() {
    local label=$1 expected=$2 said status
    said=$("$XWIN" expect "$APP_WID" "$expected" "$E2E_SETTLE" "$E2E_WORK/window.png" 2>&1)
    status=$?
    if [ $status -ne 0 ]; then
        keep_pictures "$label" "$expected" "$E2E_WORK/window.png"
        running "$APP_PID" || said="$said (the program has ended)"
        e2e_fail "picture '$label': $said"
    fi
    e2e_log "picture '$label': $said"
}

app_expect_view() {
    local label=$1 picture=$2 said status
    shift 2
    said=$("$XWIN" expect-view "$APP_WID" "$picture" "$@" "$E2E_SETTLE" "$E2E_WORK/window.png" 2>&1)
    status=$?
    if [ $status -ne 0 ]; then
        # The whole area as it should be, rather than the canvas alone.
        [ -s "$E2E_WORK/window.png.expected.png" ] && picture="$E2E_WORK/window.png.expected.png"
        keep_pictures "$label" "$picture" "$E2E_WORK/window.png"
        running "$APP_PID" || said="$said (the program has ended)"
        e2e_fail "picture '$label' at $3x$4+$1+$2: $said"
    fi
    e2e_log "picture '$label', shown $3x$4 at ($1, $2): $said"
}

app_crosscheck() {
    local label=$1 expected=$2 area pixels
    area="$(identify -format '%wx%h' "$expected")+$APP_AREA_X+$APP_AREA_Y"
    import -silent -window root -crop "$area" +repage "$E2E_WORK/import.png" 2>"$E2E_WORK/import.log" ||
        e2e_fail "import could not capture the screen: $(cat "$E2E_WORK/import.log")"
    pixels=$(compare -metric AE "$expected" "$E2E_WORK/import.png" null: 2>&1)
    if [ "$pixels" != 0 ]; then
        keep_pictures "$label" "$expected" "$E2E_WORK/import.png"
        e2e_fail "picture '$label' through ImageMagick: $pixels pixels differ"
    fi
    e2e_log "picture '$label' through ImageMagick (import $area, compare): same"
}

app_close() {
    running "$APP_PID" || e2e_fail "the program ended before the window was closed"
    APP_CLOSED_AT=$("$XWIN" close "$APP_WID") || e2e_fail "could not send WM_DELETE_WINDOW"
}

# Seconds ("0.5", "5", an $EPOCHREALTIME) as whole microseconds: usec prints them, to_usec sets USEC
# without a subshell, so that the clock is read where it is meant to be.
to_usec() {
    local s=$1 whole frac=
    whole=${s%%[.,]*}
    [[ $s == *[.,]* ]] && frac=${s#*[.,]}
    frac=${frac}000000
    USEC=$((10#${whole:-0} * 1000000 + 10#${frac:0:6}))
}
usec() {
    to_usec "$1"
    echo "$USEC"
}

# The end is timed when the program's process ended (its parent notes the moment), not when this test
# hears of it: a test that a busy machine keeps waiting does not make the program seem slow. A program
# that has not ended a second past the limit still runs.
app_exit() {
    local want=$1 within=$2 since=${3:-$EPOCHREALTIME} status ended limit from left took frac
    to_usec "$within"
    limit=$USEC
    to_usec "$since"
    from=$USEC
    to_usec "$EPOCHREALTIME"
    left=$((limit + 1000000 - (USEC - from)))
    ((left >= 1000)) || left=1000  # read -t 0 would only peek
    printf -v frac '%06d' $((left % 1000000))
    if ! read -r -t "$((left / 1000000)).$frac" -u "$APP_FD" status ended; then
        e2e_fail "the program still runs $within s later"
    fi
    to_usec "$ended"
    took=$(((USEC - from) / 1000))
    [ "$status" = "$want" ] || e2e_fail "the program ended with status $status, not $want (after $took ms)"
    ((USEC - from <= limit)) || e2e_fail "the program ended $took ms later, not within $within s"
    APP_PID=
    e2e_log "program ended with status $status after $took ms (at most $within s)"
}
