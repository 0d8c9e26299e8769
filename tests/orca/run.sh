#!/usr/bin/env bash
# run.sh — the game's window played with a real screen reader (game.test.js), when all it needs is here
# (need.sh); else the test is SKIPPED (../kit/skip.sh) with the command that installs it.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../kit/skip.sh"
source "$here/need.sh"

node=${PISICA_NODE:-node}
command -v "$node" >/dev/null || e2e_skip "no Node.js here: bash scripts/deps.sh orca installs it (make test does)"
[ "${PISICA_ORCA_WAYLAND:-0}" = 0 ] || e2e_need weston
[ "${PISICA_ORCA_BRAILLE:-0}" = 0 ] || E2E_DEPS=orca e2e_need brltty
orca_need
exec "$node" --test "$here/game.test.js"
