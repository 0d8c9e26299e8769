#!/usr/bin/env bash
# orca.sh — the page played with a real screen reader (orca.test.js), when all it needs is here; else
# the test is SKIPPED (../kit/skip.sh) with the command that installs it: Orca and its voice
# (speech-dispatcher, espeak-ng), PulseAudio for the voice's null sink, the accessibility bus, the
# settings tools, an X server with a window manager and xdotool (bash scripts/deps.sh orca); and, after
# a while, when another Orca of this user runs (../orca/need.sh).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../kit/skip.sh"

source "$here/../orca/need.sh"
orca_need
exec bash "$here/run.sh" --test "$here/orca.test.js"
