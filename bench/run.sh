#!/usr/bin/env bash
# The benchmarks: the game against a bare SDL2 window, each figure a median over repeated runs,
# printed as one table (bench/README.md says what each figure means). Under X11, then as Wayland clients
# of weston nested in the same X server.
#   bench/run.sh BUILD_DIR           the full run: RUNS runs (default 7) of 5 s each per program
#   bench/run.sh --smoke BUILD_DIR   every benchmark once and briefly: that they build and run
# Needs Xvfb, valgrind, weston, openbox and xprop (scripts/deps.sh bench). Starts its own X servers and
# stops them at the end.
set -euo pipefail

smoke=0
if [ "${1:-}" = --smoke ]; then smoke=1; shift; fi
build=$(cd "${1:?usage: bench/run.sh [--smoke] BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-7} idle=5 keys=1000
if [ $smoke = 1 ]; then runs=1 idle=1 keys=20; fi

for tool in Xvfb valgrind weston openbox xprop; do
  command -v $tool >/dev/null || { echo "run.sh: $tool is missing (bash scripts/deps.sh bench)" >&2; exit 2; }
done
for f in pisica pisica-headless bench/bare_window bench/key_echo bench/startup_probe; do
  [ -x "$build/$f" ] || { echo "run.sh: $build/$f is not built" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb="" weston="" big_xvfb="" wm=""
stop() { if [ -n "$1" ]; then kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; fi; }
cleanup() {
  stop "$weston"
  stop "$wm"
  stop "$big_xvfb"
  stop "$xvfb"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Our own X server on a free display. Its root is white, so that the pixels each program is waited for
# (black, or the intro's text on black) are on screen only once the program has drawn them.
Xvfb -displayfd 3 -screen 0 1280x720x24 -wr -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "run.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# The game reads its boards from the current directory.
cp "$here/../data/matrice.in" "$work/"
cd "$work"

# The intro as the game draws it: the headless game stops at its first wait (status 3) and saves it.
PISICA_KEYS="" PISICA_PNG="$work/intro.png" "$build/pisica-headless" 2>/dev/null || [ $? = 3 ]
# The line that the intro draws last: the question, with the place its echo will take.
rect="40 140 460 161"

# Start-ups of the bare window and the game, interleaved, under `env ARG...`, each then waiting WAIT
# seconds for a key: a line a run in ${TO}bare.txt and ${TO}game.txt. Run 0 (none in a smoke pass) is
# not counted, so that neither program pays alone for a cold server or cold caches.
startups() {
  local to=$1 wait=$2 i bare game
  shift 2
  : >"${to}bare.txt"
  : >"${to}game.txt"
  for ((i = smoke; i <= runs; i++)); do
    if ((i == 0)); then bare=/dev/null game=/dev/null; else bare=${to}bare.txt game=${to}game.txt; fi
    env "$@" "$build/bench/startup_probe" --black --rect $rect --idle $((i ? wait : 0)) -- \
      "$build/bench/bare_window" >>"$bare"
    env "$@" "$build/bench/startup_probe" --expect intro.png --rect $rect --idle $((i ? wait : 0)) -- \
      "$build/pisica" >>"$game"
  done
}
startups "" $idle
keys_game=$("$build/bench/key_echo" $keys)
keys_bare=$("$build/bench/bare_window" --keys $keys)
read -r key_game_med key_game_p99 <<<"$keys_game"
read -r key_bare_med key_bare_p99 <<<"$keys_bare"

# Key -> echo with the window full screen, where the canvas is shown at x2: a 2560x1440 X server of its
# own, and openbox, which grants full screen (its default configuration, whatever the user's own).
Xvfb -displayfd 4 -screen 0 2560x1440x24 -nolisten tcp 4>"$work/big_display" 2>"$work/big_xvfb.log" &
big_xvfb=$!
for _ in $(seq 200); do [ -s "$work/big_display" ] && break; sleep 0.05; done
[ -s "$work/big_display" ] || { cat "$work/big_xvfb.log" >&2; echo "run.sh: the second Xvfb did not start" >&2; exit 1; }
big=":$(head -n1 "$work/big_display")"
mkdir -p "$work/home"
DISPLAY=$big HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 200); do DISPLAY=$big xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
keys_full=$(DISPLAY=$big "$build/bench/key_echo" $keys --full-screen)
read -r key_full_med key_full_p99 <<<"$keys_full"
stop "$wm"
stop "$big_xvfb"
wm="" big_xvfb=""

# A whole game: "1" to play, five rounds of four guesses and a pause key, then the last key. Under an
# empty environment, so that the count does not move with the caller's variables.
game_keys="1$(printf '112233121%.0s' 1 2 3 4 5)1"
instructions=$(env -i PISICA_KEYS="$game_keys" valgrind --tool=callgrind --callgrind-out-file=/dev/null \
  "$build/pisica-headless" 2>&1 | sed -n 's/.*Collected : *\([0-9]*\).*/\1/p')
[ -n "$instructions" ] || { echo "run.sh: callgrind gave no count" >&2; exit 1; }

# The same start-up and memory under Wayland, where the game shows its canvas through a renderer and a
# streaming texture, and the bare window takes that path too. Weston's screen is a little shorter than
# the window, so that it puts every new window's drawing area at its top-left corner, which is the X
# screen's: the same rectangle is watched. Its background is white, and it has no panel.
mkdir -m 0700 "$work/runtime"
printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\nbackground-color=0xffffffff\nanimation=none\nstartup-animation=none\n' \
  >"$work/weston.ini"
XDG_RUNTIME_DIR="$work/runtime" weston --backend=x11-backend.so --use-pixman --width=1200 --height=640 \
  --socket=wayland-bench --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
weston=$!
for _ in $(seq 200); do [ -S "$work/runtime/wayland-bench" ] && break; sleep 0.05; done
[ -S "$work/runtime/wayland-bench" ] || { cat "$work/weston.log" >&2; echo "run.sh: weston did not start" >&2; exit 1; }
startups wl_ $((idle < 2 ? idle : 2)) XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=wayland-bench \
  SDL_VIDEODRIVER=wayland
stop "$weston"
weston=""

median() { cut -d' ' -f"$1" "$2" | sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf (b > 0 ? "%.2f" : "-"), a / b}'; }
mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
ms() { awk -v u="$1" 'BEGIN {printf "%.3f", u / 1000}'; }

start_g=$(median 1 game.txt) start_b=$(median 1 bare.txt)
tick_g=$(median 2 game.txt) tick_b=$(median 2 bare.txt)
rss_g=$(median 3 game.txt) rss_b=$(median 3 bare.txt)
scpu_g=$(median 4 game.txt) scpu_b=$(median 4 bare.txt)
flt_g=$(median 5 game.txt) flt_b=$(median 5 bare.txt)
icpu_g=$(median 6 game.txt) icpu_b=$(median 6 bare.txt)
wl_start_g=$(median 1 wl_game.txt) wl_start_b=$(median 1 wl_bare.txt)
wl_rss_g=$(median 3 wl_game.txt) wl_rss_b=$(median 3 wl_bare.txt)
wl_scpu_g=$(median 4 wl_game.txt) wl_scpu_b=$(median 4 wl_bare.txt)
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)

row() { printf '%-42s %12s %12s %7s   %s\n' "$@"; }
echo "pisica benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), ${cpu:-unknown CPU}, $(nproc) cores"
echo "medians of $runs runs; key -> echo over $keys keys"
row "figure" "pisica" "bare SDL2" "ratio" "goal"
row "start-up: exec -> intro on screen (ms)" "$start_g" "$start_b" "$(ratio "$start_g" "$start_b")" "<= 1.25x"
row "  its CPU time (ms)" "$scpu_g" "$scpu_b" "$(ratio "$scpu_g" "$scpu_b")" "<= 1.10x"
row "  its page faults" "$flt_g" "$flt_b" "$(ratio "$flt_g" "$flt_b")" "<= 1.15x"
row "peak RSS (MB)" "$(mb "$rss_g")" "$(mb "$rss_b")" "$(ratio "$rss_g" "$rss_b")" "<= 1.20x"
row "CPU ticks while waiting $idle s for a key" "$tick_g" "$tick_b" "-" "0"
row "  its CPU time (ms)" "$icpu_g" "$icpu_b" "-" ""
row "key -> echo on screen, median (ms)" "$(ms "$key_game_med")" "$(ms "$key_bare_med")" \
  "$(ratio "$key_game_med" "$key_bare_med")" "<= 1 ms"
row "key -> echo on screen, 99th pct (ms)" "$(ms "$key_game_p99")" "$(ms "$key_bare_p99")" \
  "$(ratio "$key_game_p99" "$key_bare_p99")" "<= 1 ms"
row "  full screen at x2, median (ms)" "$(ms "$key_full_med")" "-" "-" "<= 1 ms"
row "  full screen at x2, 99th pct (ms)" "$(ms "$key_full_p99")" "-" "-" "<= 1 ms"
row "instructions, whole game, headless" "$instructions" "-" "-" "tracked"
row "under weston (Wayland), both on a renderer:" "" "" "" ""
row "start-up: exec -> intro on screen (ms)" "$wl_start_g" "$wl_start_b" "$(ratio "$wl_start_g" "$wl_start_b")" "known"
row "  its CPU time (ms)" "$wl_scpu_g" "$wl_scpu_b" "$(ratio "$wl_scpu_g" "$wl_scpu_b")" ""
row "peak RSS (MB)" "$(mb "$wl_rss_g")" "$(mb "$wl_rss_b")" "$(ratio "$wl_rss_g" "$wl_rss_b")" "known"
