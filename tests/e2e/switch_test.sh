#!/usr/bin/env bash
# switch_test.sh — the whole scenario game (tests/scenarios.json's "game") played in a real window under
# Xvfb without the game's keys: by switches and by a gamepad, each wait's choice found among the choices
# pisica-headless records for the same keys (PISICA_CHOICES). The window has the choices' band below the
# picture, and its canvas region shows pisica-headless's canvas before the last key, byte for byte.
#
#   ear  one switch by ear: pisica --switch=0.3 --voice through a speech-dispatcher of the test's own
#        (tests/speech/record.sh writes what it is given). The test presses only Space, each time it
#        hears the choice it wants (and when the scan says it stopped), never sooner than 0.6 s after its
#        last press; the final score as the voice says it is pisica-headless's.
#   two  two switches: Tab moves the light, Space takes it, from the first wait on. Once, a second Space
#        within 0.1 s of a press is ignored: the screen after it is the one of the keys so far.
#   pad  SDL's virtual game controller (PISICA_TEST_PAD): the first keys by the keyboard, then a pad
#        plugged in mid-game, whose first press shows the band; the D-pad, the left stick and A play on;
#        the pad pulled out mid-round, and the keyboard plays the game to its end.
#
# usage: switch_test.sh MODE --xwin XWIN --headless PISICA_HEADLESS --data MATRICE_IN --artifacts DIR
#                       -- PROGRAM
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../kit/kit.sh"

usage() {
    sed -n '18,19p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

mode=${1:-}
shift || usage
xwin= headless= data= artifacts=
while [ $# -gt 0 ]; do
    case $1 in
        --xwin) xwin=$2; shift 2 ;;
        --headless) headless=$2; shift 2 ;;
        --data) data=$2; shift 2 ;;
        --artifacts) artifacts=$2; shift 2 ;;
        --) shift; break ;;
        *) usage ;;
    esac
done
program=${1:-}
case $mode in ear | two | pad) ;; *) usage ;; esac
[ -x "$program" ] && [ -x "$headless" ] && [ -r "$data" ] || usage

e2e_begin "e2e.switch.$mode" "$artifacts" "$xwin"
SD_PID= PAD_FD=
trap 'status=$?; stop_pid "$SD_PID"; (exit $status); e2e_cleanup' EXIT
play_setup "$headless" "$data"
band=110  # strip.h's strip_height

# ---- What each wait offers, and which of its choices each key of the game is.
n=${#game_keys[@]}
(cd "$E2E_REFS" && PISICA_KEYS=$(keys_script "${game_keys[@]}") PISICA_CHOICES="$E2E_WORK/choices" \
    PISICA_WORDS="$E2E_WORK/words" "$headless" >/dev/null 2>&1) || e2e_fail "pisica-headless did not play the game"
mapfile -t offers <"$E2E_WORK/choices"
[ ${#offers[@]} -eq "$n" ] || e2e_fail "pisica-headless waited ${#offers[@]} times for $n keys"
# PLACE[i]: the place of key i's choice among wait i's choices (a pause's one choice stands for any key);
# WORDS[i]: its words.
PLACE=() WORDS=()
for ((i = 0; i < n; i++)); do
    IFS=$'\t' read -r -a cs <<<"${offers[i]}"
    [ ${#cs[@]} -gt 0 ] || e2e_fail "wait $i offers no choice"
    PLACE[i]=0
    for ((c = 0; c < ${#cs[@]}; c++)); do
        [ "${cs[c]%%=*}" = "$(keys_script "${game_keys[i]}")" ] && PLACE[i]=$c
    done
    WORDS[i]=${cs[PLACE[i]]#*=}
done
e2e_log "choices: $(printf '%s ' "${PLACE[@]}")"

# The canvas region of the window: pisica-headless's canvas after KEYS.
expect_canvas() {
    local label=$1 said
    shift
    reference "$label" "$@"
    said=$("$XWIN" expect "${E2E_WIDTH}x$E2E_HEIGHT+$APP_AREA_X+$APP_AREA_Y" "$REF" "$E2E_SETTLE" \
        "$E2E_WORK/window.png" 2>&1) || {
        keep_pictures "$label" "$REF" "$E2E_WORK/window.png"
        e2e_fail "picture '$label': $said"
    }
    e2e_log "picture '$label', the canvas region: $said"
}

x_start none
start() {
    app_start "$E2E_GAME_DIR" "$@"
}

press() {  # a switch, and when
    app_keys "$1"
    to_usec "$EPOCHREALTIME"
    LAST_PRESS=$USEC
}

case $mode in
two)
    start "$program" --switch
    app_window "$E2E_TITLE" "$E2E_WIDTH" $((E2E_HEIGHT + band))
    tried_debounce=
    for ((i = 0; i < n - 1; i++)); do
        for ((k = 0; k < PLACE[i]; k++)); do press Tab; sleep 0.6; done
        press space
        # Once, at a row's wait, a tremor's second press: ignored.
        if [ -z "$tried_debounce" ] && ((i >= 2)) && [[ ${game_keys[i]} == [123] ]]; then
            sleep 0.1
            press space
            tried_debounce=1
            expect_canvas "debounce" "${game_keys[@]:0:i+1}"
        fi
        sleep 0.6
    done
    expect_canvas "before-last" "${game_keys[@]:0:n-1}"
    press space
    app_exit 0 "$E2E_END_WITHIN"
    ;;
pad)
    pad=$E2E_WORK/pad
    mkfifo "$pad"
    exec {PAD_FD}<>"$pad"
    pad() {  # a line to the virtual pad
        printf '%s\n' "$*" >&"$PAD_FD"
    }
    tap() {  # a button pressed and let go
        pad down "$1"
        sleep 0.05
        pad up "$1"
        sleep 0.15
    }
    start env PISICA_TEST_PAD="$pad" "$program"
    app_window "$E2E_TITLE" "$E2E_WIDTH" "$E2E_HEIGHT"
    # The intro and the first guess by keys.
    app_keys "${game_keys[@]:0:3}"
    expect_canvas "keys" "${game_keys[@]:0:3}"
    # Plugged in mid-round: its first press shows the band and lights the first choice.
    pad attach
    sleep 0.3
    tap a
    "$XWIN" geometry "$APP_WID" | grep -q " $E2E_WIDTH $((E2E_HEIGHT + band)) " ||
        e2e_fail "the window did not gain the band: $("$XWIN" geometry "$APP_WID")"
    pulled=$((n - 12))  # the pad goes in the middle of round 4
    for ((i = 3; i < pulled; i++)); do
        for ((k = 0; k < PLACE[i]; k++)); do
            # The left stick once, the D-pad otherwise.
            if ((i == 4 && k == 0)); then
                pad axis leftx 30000
                sleep 0.1
                pad axis leftx 0
                sleep 0.15
            else
                tap dpdown
            fi
        done
        tap a
    done
    expect_canvas "pad" "${game_keys[@]:0:pulled}"
    pad detach
    sleep 0.3
    app_keys "${game_keys[@]:pulled:n-1-pulled}"
    expect_canvas "before-last" "${game_keys[@]:0:n-1}"
    app_keys "${game_keys[n - 1]}"
    app_exit 0 "$E2E_END_WITHIN"
    ;;
ear)
    e2e_need speech-dispatcher
    module=/usr/lib/speech-dispatcher-modules/sd_generic
    [ -x "$module" ] || e2e_skip "no speech-dispatcher generic module at $module: bash scripts/deps.sh e2e installs it"
    said=$E2E_WORK/said run=$E2E_WORK/run conf=$E2E_WORK/speechd
    mkdir -p "$conf/modules" "$run" "$E2E_WORK/sd-log"
    chmod 700 "$run"
    printf '%s\n' 'AddModule "record" "sd_generic" "record.conf"' 'DefaultModule record' \
        'AudioOutputMethod "alsa"' 'AudioALSADevice "null"' 'LogLevel 3' >"$conf/speechd.conf"
    cp "$here/../speech/record.sh" "$E2E_WORK/record.sh"
    cat >"$conf/modules/record.conf" <<EOF
GenericExecuteSynth "$E2E_WORK/record.sh $said \\'\$LANGUAGE\\' \\'\$RATE\\' \\'\$DATA\\'"
GenericPunctNone " "
GenericMaxChunkLength 100000
GenericDelimiters "."
GenericLanguage "ro" "ro" "utf-8"
AddVoice "ro" "MALE1" "ro"
EOF
    : >"$said"
    XDG_RUNTIME_DIR=$run XDG_CACHE_HOME=$E2E_WORK/cache speech-dispatcher --run-single --config-dir "$conf" \
        --communication-method unix_socket --socket-path "$run/speechd.sock" --pid-file "$run/speechd.pid" \
        --log-dir "$E2E_WORK/sd-log" --timeout 0 >"$E2E_WORK/sd.out" 2>&1 &
    SD_PID=$!
    end=$((SECONDS + $(start_within)))
    until [ -S "$run/speechd.sock" ] && grep -q -s "waiting for clients" "$E2E_WORK/sd.out" "$E2E_WORK/sd-log/speech-dispatcher.log"; do
        running "$SD_PID" || e2e_fail "speech-dispatcher did not start: $(tail -n 5 "$E2E_WORK/sd.out")"
        ((SECONDS <= end)) || e2e_fail "speech-dispatcher did not start within $(start_within) s"
        sleep 0.01
    done
    stopped=$(sed -n 's/^msgid "\(Alegerile s-au oprit.*\)"$/\1/p' "$here/../../po/pisica.pot")
    final=$(sed -n 's/^= \(Bravo.*\)$/\1/p' "$E2E_WORK/words" | tr -d '!')
    final=$(echo $final)  # as the voice hands it over: no punctuation, single blanks
    start env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$run" SPEECHD_ADDRESS="unix_socket:$run/speechd.sock" \
        SPEECHD_CMD=/bin/false "$program" --switch=0.3 --voice
    app_window "$E2E_TITLE" "$E2E_WIDTH" $((E2E_HEIGHT + band))
    LAST_PRESS=0 heard_final=
    # What is said, a message a line, as soon as speech-dispatcher's module writes it (tail ends with
    # the test).
    exec {HEAR_FD}< <(tail -n +1 -f --pid=$$ "$said")
    # The next message said, as its text alone, within the deadline.
    next_said() {
        local line
        IFS= read -r -t 20 -u "$HEAR_FD" line ||
            e2e_fail "nothing said for 20 s (wait $i, wanting '${WORDS[i]}')$(running "$APP_PID" || app_ended)"
        HEARD=${line#*$'\t'*$'\t'}
    }
    for ((i = 0; i < n; i++)); do
        for (( ; ; )); do
            next_said
            [ "$HEARD" != "$final" ] || heard_final=1
            # A message with another after it was said a while ago, its choice perhaps no longer lit
            # (a busy machine reads late): only the newest counts, as for a listener.
            if read -t 0 -u "$HEAR_FD"; then continue; fi
            to_usec "$EPOCHREALTIME"
            # Too soon after the last press, the switch would not count: wait for the next time round.
            ((USEC - LAST_PRESS >= 600000)) || continue
            if [ "$HEARD" = "${WORDS[i]}" ] || [ "$HEARD" = "$stopped" ]; then
                press space
                e2e_log "wait $i: heard '$HEARD', pressed Space"
                [ "$HEARD" = "$stopped" ] || break
                e2e_log "wait $i: the scan stopped; Space starts it again"
            fi
        done
        ((i != n - 2)) || expect_canvas "before-last" "${game_keys[@]:0:n-1}"
    done
    app_exit 0 "$E2E_END_WITHIN"
    [ -n "$heard_final" ] || e2e_fail "the final score was never said as '$final'"
    e2e_log "the whole game by one switch, by ear: '$final' said"
    ;;
esac
e2e_log "passed"
