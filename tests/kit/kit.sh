# kit.sh — the window-test kit: real windows under X (bare, or under openbox), under Wayland (weston nested
# in X) and under Wine, and the scenarios of tests/scenarios.json played in them against the headless
# game's canvases. A test driver (bash) sources this one file; tests/README.md tells what it offers.
#
#   skip.sh     a test that cannot run here: e2e_skip, e2e_need
#   x11.sh      the X server, openbox, and a program's window: found, focused, typed into, captured, closed
#   wayland.sh  weston in that X server, with weston.ini
#   wine.sh     a Wine prefix
#   play.sh     the scenarios, and the checks they are made of
#   scaled.sh   windows at other sizes: the canvas at a whole scale, or scaled down
E2E_KIT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_SETTLE_GIVEN=${E2E_SETTLE:-}
for part in skip x11 wayland wine play scaled; do
    source "$E2E_KIT/$part.sh"
done
unset part
