#!/usr/bin/env bash
# The benchmarks: the game against a bare SDL2 window, each figure a median over repeated runs,
# printed as one table (bench/README.md says what each figure means). Under X11, then as Wayland clients
# of weston nested in the same X server.
#   bench/run.sh BUILD_DIR           the full run: RUNS runs (default 7) of 5 s each per program
#   bench/run.sh --smoke BUILD_DIR   every benchmark once and briefly: that they build and run
# Needs what scripts/deps.sh bench installs. Starts its own X servers and weston, and stops them at the end.
set -euo pipefail

smoke=0
if [ "${1:-}" = --smoke ]; then smoke=1; shift; fi
build=$(cd "${1:?usage: bench/run.sh [--smoke] BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-7} idle=5 keys=1000 steps=45
if [ $smoke = 1 ]; then runs=1 idle=1 keys=20 steps=9; fi

# The X server and weston are the window tests' own (tests/kit): they stop when this script ends.
source "$here/../tests/kit/kit.sh"
E2E_DEPS=bench
e2e_need Xvfb valgrind weston openbox xprop dbus-daemon dbus-send speech-dispatcher
[ -x /usr/libexec/at-spi-bus-launcher ] && /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  e2e_skip "no accessibility bus or no Atspi for python3 here: bash scripts/deps.sh bench installs them"
for f in pisica pisica-headless bench/bare_window bench/key_echo bench/startup_probe tests/kit/xwin; do
  [ -x "$build/$f" ] || e2e_skip "$build/$f is not built: make bench builds it"
done
e2e_begin bench "" "$build/tests/kit/xwin"
work=$E2E_WORK

# Our own X server on a free display, its root white: the pixels each program is waited for (black, or
# the intro's text on black) are on screen only once the program has drawn them.
E2E_SCREEN=1280x720x24
x_start none >&2
# The line that the intro draws last: the question, with the place its echo will take.
rect="40 140 460 161" area=420x21+40+140
# That place as the white root shows it before any program has run, to wait for under weston below.
"$XWIN" capture $area "$work/white.png" || e2e_fail "could not capture the X screen"

# The game reads its boards from the current directory.
cp "$here/../data/matrice.in" "$work/"
cd "$work"

# The intro as the game draws it: the headless game stops at its first wait (status 3) and saves it.
PISICA_KEYS="" PISICA_PNG="$work/intro.png" "$build/pisica-headless" 2>/dev/null || [ $? = 3 ]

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

# Instructions to the intro, which the machine's load does not move as it moves the times: each program
# under callgrind until it first waits for an event (SDL_WaitEvent: the game's first wait for a key, the
# bare window's wait to be closed), where callgrind writes what it has counted so far; then it is
# stopped. Under an empty environment but the display, so that the count does not move with the
# caller's variables (nor a screen reader asked for by them).
intro_instructions() {
  local out="$work/intro.$1" pid i
  shift
  env -i DISPLAY="$DISPLAY" valgrind --tool=callgrind --dump-before=SDL_WaitEvent --callgrind-out-file="$out" \
    "$@" >/dev/null 2>"$out.err" &
  pid=$!
  # The dump is whole once its last line, the totals, is written to its end.
  for ((i = 0; i < 1200; i++)); do
    [ -s "$out.1" ] && [ -z "$(tail -c1 "$out.1")" ] && [ "$(tail -n1 "$out.1" | cut -c1-7)" = totals: ] && break
    running "$pid" || break
    sleep 0.05
  done
  stop_pid "$pid"
  sed -n 's/^totals: *//p' "$out.1" 2>/dev/null || true
}
intro_ir_b=$(intro_instructions bare "$build/bench/bare_window")
intro_ir_g=$(intro_instructions game "$build/pisica")
keys_game=$("$build/bench/key_echo" $keys)
keys_bare=$("$build/bench/bare_window" --keys $keys)
read -r key_game_med key_game_p99 <<<"$keys_game"
read -r key_bare_med key_bare_p99 <<<"$keys_bare"
# Key -> words on the accessibility bus: the game with a screen reader wanted, a key in every 5 above.
keys_words=$(/usr/bin/python3 "$here/key_words.py" "$build/pisica" $((keys / 5)))
read -r words_med words_p99 words_first <<<"$keys_words"
# Key -> words on speech-dispatcher's socket: the game with --voice, a key in every 5 above; and its wait
# with the voice on, once the intro was said.
keys_speech=$(/usr/bin/python3 "$here/key_speech.py" "$build/pisica" $((keys / 5)) $idle)
read -r speech_med speech_p99 speech_first speech_ticks <<<"$keys_speech"

# Key -> echo with the window full screen, where the canvas is shown at x2: a 2560x1440 X server of its
# own, started by the kit in a subshell, and openbox, which grants full screen.
keys_full=$(
  E2E_SCREEN=2560x1440x24 XVFB_PID= WM_PID=
  x_start openbox >&2
  "$build/bench/key_echo" $keys --full-screen
  status=$?
  stop_pid "$WM_PID"
  stop_pid "$XVFB_PID"
  exit $status
)
read -r key_full_med key_full_p99 <<<"$keys_full"

# A switch's press (Space, scanning on) and a gamepad's A -> the lit choice's echo on screen; how late the
# scan's steps are shown (0.5 s steps, the voice off); and the wait with scanning on, whose CPU is the
# scan's timer's (a step every 1.5 s, three rounds, then it stops).
read -r switch_med switch_p99 <<<"$("$build/bench/key_echo" $keys --switch)"
read -r pad_med pad_p99 <<<"$("$build/bench/key_echo" $keys --pad)"
read -r step_med step_p99 <<<"$("$build/bench/key_echo" $steps --scan)"
read -r _ scan_ticks _ _ _ scan_cpu <<<"$("$build/bench/startup_probe" --expect intro.png --rect $rect --idle $idle -- \
  "$build/pisica" --switch)"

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
WL_WIDTH=1200 WL_HEIGHT=640
wl_start >&2
# Weston's window is black until weston has painted its first frame: black there would be taken for the
# bare window's before that program had even started (and asked to quit, it would die of the SIGTERM
# that SDL does not take yet). The runs begin once the place shows weston's white.
"$XWIN" expect $area "$work/white.png" 10 >&2 || e2e_fail "weston's screen did not turn white where the programs are watched"
# Both programs start with Mesa's shader cache, as a player's do.
unset MESA_SHADER_CACHE_DISABLE
startups wl_ $((idle < 2 ? idle : 2))
stop_pid "$WM_PID"
WM_PID=

median() { cut -d' ' -f"$1" "$2" | sort -n | awk '{v[NR]=$1} END {if (NR) print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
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

# Every figure of the table, or no table: a figure that was not measured fails the run.
for figure in start_g start_b tick_g tick_b rss_g rss_b scpu_g scpu_b flt_g flt_b intro_ir_g intro_ir_b icpu_g icpu_b \
  key_game_med key_bare_med key_game_p99 key_bare_p99 key_full_med key_full_p99 \
  switch_med switch_p99 pad_med pad_p99 step_med step_p99 scan_ticks scan_cpu words_med words_p99 words_first speech_med speech_p99 speech_first speech_ticks instructions \
  wl_start_g wl_start_b wl_rss_g wl_rss_b wl_scpu_g wl_scpu_b; do
  [[ ${!figure:-} =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "run.sh: no figure for $figure (\"${!figure:-}\")" >&2; exit 1; }
done

row() { printf '%-42s %12s %12s %7s   %s\n' "$@"; }
echo "pisica benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), ${cpu:-unknown CPU}, $(nproc) cores"
echo "medians of $runs runs, instructions counted once (callgrind counts the same each run); key -> echo over $keys keys"
row "figure" "pisica" "bare SDL2" "ratio" "goal"
row "start-up: exec -> intro on screen (ms)" "$start_g" "$start_b" "$(ratio "$start_g" "$start_b")" "<= 1.25x"
row "  its CPU time (ms)" "$scpu_g" "$scpu_b" "$(ratio "$scpu_g" "$scpu_b")" "<= 1.10x"
row "  its page faults" "$flt_g" "$flt_b" "$(ratio "$flt_g" "$flt_b")" "<= 1.15x"
row "  its instructions (callgrind)" "$intro_ir_g" "$intro_ir_b" "$(ratio "$intro_ir_g" "$intro_ir_b")" "tracked"
row "peak RSS (MB)" "$(mb "$rss_g")" "$(mb "$rss_b")" "$(ratio "$rss_g" "$rss_b")" "<= 1.20x"
row "CPU ticks while waiting $idle s for a key" "$tick_g" "$tick_b" "-" "0"
row "  its CPU time (ms)" "$icpu_g" "$icpu_b" "-" ""
row "key -> echo on screen, median (ms)" "$(ms "$key_game_med")" "$(ms "$key_bare_med")" \
  "$(ratio "$key_game_med" "$key_bare_med")" "<= 1 ms"
row "key -> echo on screen, 99th pct (ms)" "$(ms "$key_game_p99")" "$(ms "$key_bare_p99")" \
  "$(ratio "$key_game_p99" "$key_bare_p99")" "<= 1 ms"
row "  full screen at x2, median (ms)" "$(ms "$key_full_med")" "-" "-" "<= 1 ms"
row "  full screen at x2, 99th pct (ms)" "$(ms "$key_full_p99")" "-" "-" "<= 1 ms"
row "switch press -> echo, median (ms)" "$(ms "$switch_med")" "-" "-" "tracked"
row "switch press -> echo, 99th pct (ms)" "$(ms "$switch_p99")" "-" "-" "<= 16.7 ms"
row "gamepad button -> echo, median (ms)" "$(ms "$pad_med")" "-" "-" "tracked"
row "gamepad button -> echo, 99th pct (ms)" "$(ms "$pad_p99")" "-" "-" "<= 16.7 ms"
row "scan step shown late, median (ms)" "$(ms "$step_med")" "-" "-" "tracked"
row "scan step shown late, 99th pct (ms)" "$(ms "$step_p99")" "-" "-" "<= 20 ms"
row "CPU ticks waiting $idle s, scanning on" "$scan_ticks" "-" "-" "the timer's"
row "  its CPU time (ms)" "$scan_cpu" "-" "-" ""
row "key -> words on the a11y bus, median (ms)" "$(ms "$words_med")" "-" "-" "tracked"
row "key -> words on the a11y bus, 99th pct (ms)" "$(ms "$words_p99")" "-" "-" "<= 16.7 ms"
row "  a game's first key, median (ms)" "$(ms "$words_first")" "-" "-" "tracked"
row "key -> words to speechd, median (ms)" "$(ms "$speech_med")" "-" "-" "tracked"
row "key -> words to speechd, 99th pct (ms)" "$(ms "$speech_p99")" "-" "-" "<= 16.7 ms"
row "  a game's first key, median (ms)" "$(ms "$speech_first")" "-" "-" "tracked"
row "CPU ticks waiting $idle s, voice on" "$speech_ticks" "-" "-" "0"
row "instructions, whole game, headless" "$instructions" "-" "-" "tracked"
row "under weston (Wayland), both on a renderer:" "" "" "" ""
row "start-up: exec -> intro on screen (ms)" "$wl_start_g" "$wl_start_b" "$(ratio "$wl_start_g" "$wl_start_b")" "known"
row "  its CPU time (ms)" "$wl_scpu_g" "$wl_scpu_b" "$(ratio "$wl_scpu_g" "$wl_scpu_b")" ""
row "peak RSS (MB)" "$(mb "$wl_rss_g")" "$(mb "$wl_rss_b")" "$(ratio "$wl_rss_g" "$wl_rss_b")" "known"
