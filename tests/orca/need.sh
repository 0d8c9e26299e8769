# need.sh — what a test with a real screen reader needs before it starts (sourced after ../kit/skip.sh):
#   orca_need    skips unless Orca, its voice (speech-dispatcher, espeak-ng), PulseAudio for the voice's
#                null sink, the accessibility bus, the settings tools, an X server with a window manager
#                and xdotool are here (bash scripts/deps.sh orca); then waits for this user's own Orca
#                to go (orca_alone)
#   orca_alone   Orca refuses to start while another Orca of the same user runs, and that one may be a
#                player's own screen reader: it is never stopped here, nor replaced. The test waits for
#                it for up to PISICA_ORCA_WAIT seconds (120), then skips, saying why, also under make
#                test: nothing the build can install would make it run.

orca_alone() {
    local limit=${PISICA_ORCA_WAIT:-120} start=$SECONDS others
    while others=$(pgrep -u "$(id -u)" -x orca | tr '\n' ' ') && [ -n "$others" ]; do
        if [ $((SECONDS - start)) -ge "$limit" ]; then
            echo "SKIPPED: another Orca of this user runs (process ${others% }), and one user has one Orca:" \
                 "it was waited for ${limit} s, and is never stopped by a test"
            exit 77
        fi
        sleep 2
    done
}

orca_need() {
    E2E_DEPS=orca e2e_need orca speech-dispatcher pulseaudio parec dbus-daemon dbus-send gsettings Xvfb openbox xdotool script
    local f
    for f in /usr/libexec/at-spi-bus-launcher /usr/lib/speech-dispatcher-modules/sd_espeak-ng \
             /usr/share/dbus-1/services/ca.desrt.dconf.service; do
        [ -e "$f" ] || e2e_skip "no $f here: bash scripts/deps.sh orca installs it (make test does)"
    done
    orca_alone
}
