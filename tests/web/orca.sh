#!/usr/bin/env bash
# orca.sh — the page played with a real screen reader (orca.test.js), when all it needs is here; else
# the test is SKIPPED (../kit/skip.sh) with the command that installs it: Orca and its voice
# (speech-dispatcher, espeak-ng), PulseAudio for the voice's null sink, the accessibility bus, the
# settings tools, an X server with a window manager and xdotool (bash scripts/deps.sh orca).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../kit/skip.sh"

E2E_DEPS=orca e2e_need orca speech-dispatcher pulseaudio parec dbus-daemon dbus-send gsettings Xvfb openbox xdotool script
for f in /usr/libexec/at-spi-bus-launcher /usr/lib/speech-dispatcher-modules/sd_espeak-ng \
         /usr/share/dbus-1/services/ca.desrt.dconf.service; do
    [ -e "$f" ] || e2e_skip "no $f here: bash scripts/deps.sh orca installs it (make test does)"
done
exec bash "$here/run.sh" --test "$here/orca.test.js"
