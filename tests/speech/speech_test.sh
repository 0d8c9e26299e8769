#!/usr/bin/env bash
# speech_test.sh — the game's voice through a real speech-dispatcher: a whole game with --voice in the
# window, in each language, says exactly what pisica-headless's listener hears for the same keys, a
# message a text, passed through the voice's punctuation rule (--spoken: spoken_words), in the game's
# language, at the voice's rate.
#
# usage: speech_test.sh --xwin XWIN --headless PISICA_HEADLESS --spoken SPOKEN --data MATRICE_IN
#                       --po PO_DIR -- PROGRAM
#
# speech-dispatcher runs on a runtime folder of the test's own, on a unix socket, with one output module:
# the generic module running record.sh, which writes each message, its language and its rate to a file
# (no sound card). It has voices for ro, en and hu but none for uk: the Ukrainian game says once on
# standard error that the default voice speaks. First, a game without --voice has no libspeechd loaded
# until F2, which turns the voice on: it says so and reads the intro; a service that takes the
# connection and never answers holds up no key (a key's echo is on the window before a generous
# deadline, and the whole game plays to its end); speech-dispatcher started while the game is open
# speaks at the next F2; and the voice goes with the window: closed mid-screen while each message takes
# 0.7 s (record.sh's pace), nothing is said 0.3 s after the process has ended (the message being said
# as the window closes is cut off by speech-dispatcher's cancel, its line already written).
# The Romanian game, played last, also checks:
#   F3       the current screen again, from its first words;
#   a key    during a long message (record.sh's slow mode) cancels it: the key's words come next, the
#            long one never ends, and the rest of the screen it began is never said;
#   F2 off   says so, and nothing more is said while the game goes on;
#   F2 on    says so, then the current screen from its first words;
#   kill     speech-dispatcher killed mid-game: the game plays to its end, exits 0, and says why once
#            on standard error.
# Every wait for the messages polls their file against a deadline.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../kit/kit.sh"

usage() {
    sed -n '7,8p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

xwin= headless= spoken= data= po=
while [ $# -gt 0 ]; do
    case $1 in
        --xwin) xwin=$2; shift 2 ;;
        --headless) headless=$2; shift 2 ;;
        --spoken) spoken=$2; shift 2 ;;
        --data) data=$2; shift 2 ;;
        --po) po=$2; shift 2 ;;
        --) shift; break ;;
        *) usage ;;
    esac
done
program=${1:-}
[ -x "$program" ] && [ -x "$headless" ] && [ -x "$spoken" ] && [ -r "$data" ] && [ -d "$po" ] || usage

e2e_begin e2e.speech "" "$xwin"
SD_PID=
trap 'status=$?; stop_pid "$SD_PID"; (exit $status); e2e_cleanup' EXIT
e2e_need speech-dispatcher msggrep
module=/usr/lib/speech-dispatcher-modules/sd_generic
[ -x "$module" ] || e2e_skip "no speech-dispatcher generic module at $module: bash scripts/deps.sh e2e installs it"

rate=-38  # speech.cpp's
said=$E2E_WORK/said
run=$E2E_WORK/run

# ---- speech-dispatcher, of the test's own.

sd_start() {
    local conf=$E2E_WORK/speechd
    mkdir -p "$conf/modules" "$run" "$E2E_WORK/sd-log"
    chmod 700 "$run"
    cat >"$conf/speechd.conf" <<EOF
AddModule "record" "sd_generic" "record.conf"
DefaultModule record
AudioOutputMethod "alsa"
AudioALSADevice "null"
LogLevel 3
EOF
    # The module runs record.sh, copied where no blank is in its path. $RATE is speech-dispatcher's own
    # rate (-100 to 100): the module's rate / 100 * GenericRateMultiply.
    cp "$here/record.sh" "$E2E_WORK/record.sh"
    {
        cat <<EOF
GenericExecuteSynth "$E2E_WORK/record.sh $said \\'\$LANGUAGE\\' \\'\$RATE\\' \\'\$DATA\\'"
GenericPunctNone " "
GenericMaxChunkLength 100000
GenericDelimiters "."
GenericRateAdd 0
GenericRateMultiply 100
GenericRateForceInteger 1
EOF
        for l in ro en hu uk; do printf 'GenericLanguage "%s" "%s" "utf-8"\n' "$l" "$l"; done
        for l in ro en hu; do printf 'AddVoice "%s" "MALE1" "%s"\n' "$l" "$l"; done
    } >"$conf/modules/record.conf"
    : >"$said"
    # Its pid file too is the test's own: another speech-dispatcher of the same user may be running.
    XDG_RUNTIME_DIR=$run XDG_CACHE_HOME=$E2E_WORK/cache speech-dispatcher --run-single --config-dir "$conf" \
        --communication-method unix_socket --socket-path "$run/speechd.sock" --pid-file "$run/speechd.pid" \
        --log-dir "$E2E_WORK/sd-log" --timeout 0 >"$E2E_WORK/sd.out" 2>&1 &
    SD_PID=$!
    local end=$((SECONDS + $(start_within)))
    until [ -S "$run/speechd.sock" ] && grep -q -s "waiting for clients" "$E2E_WORK/sd.out" "$E2E_WORK/sd-log/speech-dispatcher.log"; do
        running "$SD_PID" || { tail -n 20 "$E2E_WORK/sd.out"; e2e_fail "speech-dispatcher did not start"; }
        ((SECONDS <= end)) || e2e_fail "speech-dispatcher did not start within $(start_within) s"
        sleep 0.01
    done
    e2e_log "speech-dispatcher: process $SD_PID on $run/speechd.sock"
}

# ---- What the game should say: pisica-headless's record for the same keys.

# A text of the catalog of LANGUAGE, or its Romanian msgid where it has none (as the game does).
catalog_text() {
    local lang=$1 msgid=$2 text=
    # msggrep gives the catalog's header first, then the entry: its msgstr is the last. Romanian's catalog
    # gives the voice's words with their letters.
    text=$(msggrep --no-wrap -K -F -e "$msgid" "$po/$lang.po" 2>/dev/null |
        sed -n 's/^msgstr "\(.*\)"$/\1/p' | tail -n 1)
    printf '%s' "${text:-$msgid}"
}

# WAIT_WORDS[i]: what wait i (after i keys) brings, spoken, a message a line; SCREEN_AT[i]: the screen
# at wait i, whole. From the record of pisica-headless --lang LANGUAGE playing KEY...
headless_words() {
    local lang=$1 record=$E2E_WORK/record.$1 line i=0 n=0 words=() screen=() w
    shift
    rm -f "$record"
    (cd "$E2E_WORK/game" && PISICA_KEYS=$(keys_script "$@") PISICA_WORDS=$record "$headless" --lang "$lang" \
        >/dev/null 2>&1) || e2e_fail "pisica-headless --lang $lang did not play the game to its end"
    mapfile -t said_as < <(sed -n 's/^= //p' "$record" | "$spoken")
    WAIT_WORDS=() SCREEN_AT=()
    while IFS= read -r line; do
        case $line in
            screen) screen=() ;;
            "= "*)
                w=${said_as[n]}
                n=$((n + 1))
                [ -z "$w" ] || { words+=("$w"); screen+=("$w"); } ;;
            wait | close)
                [ "$line" = wait ] || break
                WAIT_WORDS[i]=$(printf '%s\n' "${words[@]}")
                SCREEN_AT[i]=$(printf '%s\n' "${screen[@]}")
                words=()
                i=$((i + 1)) ;;
        esac
    done <"$record"
    # One wait a key, and the last one ends the game: a wait after each key but the last.
    [ "$i" -eq "$#" ] || e2e_fail "pisica-headless waited $i times for $# keys"
}

# ---- What the game said.

AT=0  # the messages checked so far

# expect_said LABEL LANGUAGE TEXTS: the next messages are TEXTS (a message a line), within the deadline.
expect_said() {
    local label=$1 lang=$2 want=() got=() end i
    [ -z "$3" ] || mapfile -t want <<<"$3"
    end=$((SECONDS + $(start_within)))
    while :; do
        mapfile -t got < <(tail -n +$((AT + 1)) "$said")
        [ ${#got[@]} -lt ${#want[@]} ] || break
        ((SECONDS <= end)) || break
        running "$SD_PID" || e2e_fail "$label: speech-dispatcher has ended: $(tail -n 5 "$E2E_WORK/sd.out")"
        sleep 0.01
    done
    for ((i = 0; i < ${#want[@]}; i++)); do
        [ "${got[i]-}" = "$lang"$'\t'"$rate"$'\t'"${want[i]}" ] ||
            e2e_fail "$label: message $((i + 1)) of ${#want[@]} is '${got[i]-(none within $(start_within) s)}', not '$lang<tab>$rate<tab>${want[i]}'"
    done
    AT=$((AT + ${#want[@]}))
}

# Nothing was said beyond what was checked.
expect_silence() {
    local more
    more=$(tail -n +$((AT + 1)) "$said")
    [ -z "$more" ] || e2e_fail "$1: said more than expected: $(head -n 3 <<<"$more" | tr '\n' '|')"
}

start_voice_game() {
    local lang=$1
    app_start "$E2E_WORK/game" env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$run" \
        SPEECHD_ADDRESS="unix_socket:$run/speechd.sock" SPEECHD_CMD=/bin/false \
        "$program" --voice --lang "$lang"
    app_window "$E2E_TITLE" "$E2E_WIDTH" "$E2E_HEIGHT"
    expect_said "$lang: on" "$lang" "$(catalog_text "$lang" "Vocea e pornita")"
    expect_said "$lang: the intro" "$lang" "${WAIT_WORDS[0]}"
}

# Standard error holds exactly these lines.
expect_errors() {
    local label=$1 want=$2 got
    got=$(cat "$E2E_WORK/app.err")
    [ "$got" = "$want" ] || e2e_fail "$label: standard error is '$got', not '$want'"
}

# A whole game, each key's words checked before the next key.
plain_game() {
    local lang=$1 k
    headless_words "$lang" "${game_keys[@]}"
    start_voice_game "$lang"
    for ((k = 1; k < ${#game_keys[@]}; k++)); do
        app_keys "${game_keys[k - 1]}"
        expect_said "$lang: key $k" "$lang" "${WAIT_WORDS[k]}"
    done
    app_keys "${game_keys[k - 1]}"
    app_exit 0 "$E2E_END_WITHIN"
    expect_silence "$lang: the end"
    e2e_log "$lang: the whole game said, $AT messages so far"
}

mkdir -p "$E2E_WORK/game"
cp "$data" "$E2E_WORK/game/matrice.in"
x_start none
sd_start

# Without --voice nothing of speech is loaded until F2, which turns the voice on from the screen's first
# words.
headless_words ro "${game_keys[@]}"
app_start "$E2E_WORK/game" env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$run" \
    SPEECHD_ADDRESS="unix_socket:$run/speechd.sock" SPEECHD_CMD=/bin/false "$program"
app_window "$E2E_TITLE" "$E2E_WIDTH" "$E2E_HEIGHT"
! grep -q libspeechd "/proc/$APP_PID/maps" || e2e_fail "libspeechd is loaded before the voice is turned on"
app_keys F2
expect_said "F2 at the intro" ro "$(catalog_text ro "Vocea e pornita")"$'\n'"${SCREEN_AT[0]}"
grep -q libspeechd "/proc/$APP_PID/maps" || e2e_fail "the voice speaks, and libspeechd is not loaded"
app_close
app_exit 0 0.5 "$APP_CLOSED_AT"
expect_errors "F2 at the intro" ""
e2e_log "libspeechd loaded by F2, not before"

# A speech service that takes the connection and never answers holds up no key: the first key's echo is
# on the window within the settling time, and the whole game, typed at once, plays to its end.
(cd "$E2E_WORK/game" && PISICA_KEYS=$(keys_script "${game_keys[0]}") PISICA_PNG="$E2E_WORK/key1.png" \
    "$headless" >/dev/null 2>&1)
[ -s "$E2E_WORK/key1.png" ] || e2e_fail "pisica-headless drew no picture after the first key"
/usr/bin/python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1]); s.listen()
held = []
while True: held.append(s.accept()[0])
' "$E2E_WORK/mute.sock" &
MUTE_PID=$!
until [ -S "$E2E_WORK/mute.sock" ]; do running "$MUTE_PID" || e2e_fail "the mute service did not start"; sleep 0.01; done
app_start "$E2E_WORK/game" env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$run" \
    SPEECHD_ADDRESS="unix_socket:$E2E_WORK/mute.sock" SPEECHD_CMD=/bin/false "$program" --voice
app_window "$E2E_TITLE" "$E2E_WIDTH" "$E2E_HEIGHT"
app_keys "${game_keys[0]}"
app_expect "the first key, the speech service mute" "$E2E_WORK/key1.png"
app_keys F2 F2 "${game_keys[@]:1}"
app_exit 0 5
stop_pid "$MUTE_PID"
e2e_log "a speech service that never answers held up no key"

# No speech service as the voice is turned on: F2 says why on standard error, and the game plays on.
# speech-dispatcher there since (its socket where the game looks): the next F2 speaks.
app_start "$E2E_WORK/game" env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$run" \
    SPEECHD_ADDRESS="unix_socket:$E2E_WORK/later.sock" SPEECHD_CMD=/bin/false "$program"
app_window "$E2E_TITLE" "$E2E_WIDTH" "$E2E_HEIGHT"
app_keys F2
end=$((SECONDS + $(start_within)))
until grep -q -F "pisica: $(catalog_text ro "Vocea nu poate vorbi: %s" | sed 's/%s.*//')" "$E2E_WORK/app.err"; do
    ((SECONDS <= end)) || e2e_fail "no service: F2 said nothing on standard error within $(start_within) s"
    sleep 0.01
done
expect_silence "no service: F2"
ln -s "$run/speechd.sock" "$E2E_WORK/later.sock"
app_keys F2
expect_said "a service started since: the next F2" ro "$(catalog_text ro "Vocea e pornita")"$'\n'"${SCREEN_AT[0]}"
app_close
app_exit 0 0.5 "$APP_CLOSED_AT"
e2e_log "a failed start was tried again at the next F2, and spoke"

# The window closed mid-screen, each message taking 0.7 s: nothing more is said once the game has gone.
touch "$said.pace"
start_voice_game ro
app_keys "${game_keys[0]}"
sleep 0.3
app_close
app_exit 0 0.5 "$APP_CLOSED_AT"
sleep 0.3
before=$(wc -l <"$said")
sleep 2.1  # three messages' time
after=$(wc -l <"$said")
rm -f "$said.pace"
[ "$after" = "$before" ] ||
    e2e_fail "the window closed: $((after - before)) more messages said after the game had gone: $(tail -n +$((before + 1)) "$said" | head -n 3 | tr '\n' '|')"
AT=$after
e2e_log "the window closed mid-screen: nothing said after the game had gone"

for lang in en hu uk; do
    plain_game "$lang"
    if [ "$lang" = uk ]; then
        # The language named by its name, as the message's sentence wants it.
        expect_errors "uk" "pisica: $(catalog_text uk "Nu am gasit nicio voce %s; vorbeste vocea implicita" |
            sed "s/%s/$(catalog_text uk romaneasca)/")"
    else
        expect_errors "$lang" ""
    fi
done

# ---- Romanian, and the voice's keys.
lang=ro
headless_words ro "${game_keys[@]}"
start_voice_game ro
k=1
key() {  # the game's next key, and its words
    app_keys "${game_keys[k - 1]}"
    expect_said "ro: key $k" ro "${WAIT_WORDS[k]}"
    k=$((k + 1))
}
key
app_keys F3
expect_said "ro: F3" ro "${SCREEN_AT[1]}"

# A long message, cut off by a key: the screen again begins, slowly.
touch "$said.slow"
app_keys F3
expect_said "ro: F3, a long message" ro "$(head -n 1 <<<"${SCREEN_AT[1]}")"
rm -f "$said.slow"
key
grep -q "^end"$'\t' "$said" && e2e_fail "ro: the long message was said to its end before the key's words"
e2e_log "ro: a key cut off a long message"

key
app_keys F2
expect_said "ro: F2 off" ro "$(catalog_text ro "Vocea e oprita")"
app_keys "${game_keys[k - 1]}"  # played in silence
k=$((k + 1))
app_keys F2
expect_said "ro: F2 on" ro "$(catalog_text ro "Vocea e pornita")"$'\n'"${SCREEN_AT[k - 1]}"
e2e_log "ro: F2 off said nothing while off; on, the screen again"

while ((k < 30)); do key; done
kill -KILL "$SD_PID"
wait "$SD_PID" 2>/dev/null
SD_PID=
e2e_log "ro: speech-dispatcher killed at key $k"
failed="pisica: $(catalog_text ro "Vocea nu poate vorbi: %s" | sed 's/%s.*//')"
for (( ; k < ${#game_keys[@]}; k++)); do
    app_keys "${game_keys[k - 1]}"
    # The reason is told at a wait after the worker found the daemon gone; each key makes one.
    grep -q -F "$failed" "$E2E_WORK/app.err" || { sleep 0.05; continue; }
done
app_keys "${game_keys[k - 1]}"
app_exit 0 "$E2E_END_WITHIN"
lines=$(grep -c -F "$failed" "$E2E_WORK/app.err")
[ "$lines" = 1 ] || e2e_fail "ro: the failure was told $lines times, not once: $(cat "$E2E_WORK/app.err")"
[ "$(wc -l <"$E2E_WORK/app.err")" = 1 ] || e2e_fail "ro: standard error says more: $(cat "$E2E_WORK/app.err")"
e2e_log "ro: the game played on without speech-dispatcher and said so once: $(cat "$E2E_WORK/app.err")"
