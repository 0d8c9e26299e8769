#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages, and only what is missing.
# Usage: scripts/deps.sh [group...]   groups: build (default), windows, bench, fuzz, e2e, package, package-checks, web, orca
set -euo pipefail

declare -A group
# The default build: the game, its headless twin, the unit tests, the window tests' and benchmarks' Xlib helpers.
# fontTools cuts the embedded face to the characters drawn; polib reads the catalogs (po/) for the build,
# gettext's tools make and check them. ATK's and its bridge's headers (with libdbus's) for the desktop's
# screen reader, which loads them at run time; libspeechd's headers for the game's voice, which loads it
# at run time too.
group[build]="g++ make cmake pkg-config libsdl2-dev libstb-dev fonts-liberation2 python3-fonttools python3-polib libgtest-dev libx11-dev gettext libatk1.0-dev libatk-bridge2.0-dev libspeechd-dev espeak-ng"
# pisica.exe: the mingw-w64 cross compiler, NSIS for its installer, and Wine to play it in the tests;
# icoutils to read its resources, unzip and python3 to open its zip and its shortcut.
group[windows]="g++-mingw-w64-x86-64-win32 nsis wine wine64 icoutils unzip python3"
# The benchmarks: an X server of their own, started as the window tests start theirs (xdotool, and
# xmodmap from x11-xserver-utils), the watcher's Xlib, callgrind for instruction counts, and weston for
# the figures under Wayland, where the window is shown through OpenGL over EGL (Mesa); openbox to grant
# the window full screen for the key -> echo at x2, and xprop (x11-utils) to see it is there; the
# accessibility bus, a session bus for it and Atspi for python3 (with XTest's library) for key -> words;
# speech-dispatcher (with libspeechd2) for key -> words spoken.
group[bench]="xvfb xdotool x11-xserver-utils libx11-dev valgrind weston libegl-mesa0 libgl1-mesa-dri openbox x11-utils at-spi2-core dbus-daemon dbus-bin python3-gi gir1.2-atspi-2.0 libxtst6 speech-dispatcher libspeechd2"
# The fuzzer: clang, and its libFuzzer and sanitizer runtimes.
group[fuzz]="clang libclang-rt-14-dev"
# The page (make web): Emscripten and binaryen; its tests: headless Chromium, driven from Node.js, and the
# two other engines: Firefox ESR, and WebKitGTK's MiniBrowser with its WebDriver, under an X server;
# rsvg-convert (librsvg2-bin) renders the site's icons from the game's; WebKitGTK's browser gets a session
# bus of the test's own (dbus-daemon); the page's voice speaks in Chromium through a speech-dispatcher of
# the test's own (its generic output module, no synthesizer).
group[web]="emscripten binaryen chromium nodejs firefox-esr webkit2gtk-driver xvfb librsvg2-bin dbus-daemon speech-dispatcher"
# The test with a real screen reader (web.orca): Orca, with its voice through speech-dispatcher and
# espeak-ng, PulseAudio for the voice's null sink (parec, in pulseaudio-utils, listens to it), the
# accessibility bus, the settings (gsettings over dconf), dbus-daemon for a session bus of the test's
# own; headed Chromium under an X server with a window manager, typed into by xdotool. brltty for the
# braille test (e2e.orca.braille): Orca writes its braille line to a brltty of the test's own, whose
# Virtual driver hands it to a stand-in display; no braille hardware is needed.
group[orca]="orca speech-dispatcher speech-dispatcher-espeak-ng pulseaudio pulseaudio-utils at-spi2-core dbus-daemon dbus-bin gsettings-desktop-schemas libglib2.0-bin dconf-gsettings-backend chromium nodejs xvfb openbox xdotool brltty"
# The real-window tests: an X server of their own, with and without a window manager, keys, screen
# captures and picture differences, and Xlib for their helper; weston for the game as a Wayland client,
# with OpenGL over EGL (Mesa) to show its window and SDL's window decorations for the close button;
# xprop for the window's class and icon; xmodmap for keys of their own for the characters the X
# server's keyboard lacks, and setxkbmap for a layout with é, as weston reads the layout's names;
# speech-dispatcher (with libspeechd2) for the voice's test, which speaks through its generic module.
group[e2e]="xvfb xdotool x11-xserver-utils imagemagick openbox libx11-dev weston libegl-mesa0 libgl1-mesa-dri libdecor-0-plugin-1-cairo x11-utils x11-xkb-utils speech-dispatcher libspeechd2"
# The Debian package: dpkg-shlibdeps computes its dependencies.
group[package]="dpkg-dev"
# The package's tests: Debian's checkers, and the icon's renderer.
group[package-checks]="lintian desktop-file-utils appstream librsvg2-bin"

wanted=()
for g in "${@:-build}"; do
  [ -n "${group[$g]+x}" ] || { echo "deps.sh: unknown group '$g'" >&2; exit 2; }
  read -r -a pkgs <<<"${group[$g]}"
  wanted+=("${pkgs[@]}")
done

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Debian's nodejs comes without npm, which its npm package brings; a Node.js that ships its own npm
# conflicts with that package, so it is asked for only when there is no npm at all.
if [[ " ${wanted[*]} " == *" nodejs "* ]] && ! command -v npm >/dev/null; then missing+=(npm); fi
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# Debian's brltty is a system service, started as soon as it is installed and at every boot, that looks
# for a braille display on the machine's serial, USB and Bluetooth ports. The tests only run one of
# their own, so a brltty installed here never runs as a service: its systemd unit is masked first (the
# package leaves a mask of the administrator's in place), and without systemd a policy-rc.d of the
# install's own, when the system has none, keeps its init script from starting it. A brltty that was
# installed before is left as it is.
brltty_off=""
if [[ " ${missing[*]} " == *" brltty "* ]]; then
  if [ -d /run/systemd/system ]; then
    $sudo systemctl mask brltty.service
  else
    brltty_off=1
    if [ ! -e /usr/sbin/policy-rc.d ]; then
      trap '$sudo rm -f /usr/sbin/policy-rc.d' EXIT
      $sudo tee /usr/sbin/policy-rc.d >/dev/null <<'POLICY'
#!/bin/sh
# No brltty service while the tests' packages are installed; every other as the system would have it.
case "$1" in brltty*) exit 101 ;; esac
exit 0
POLICY
      $sudo chmod 755 /usr/sbin/policy-rc.d
    fi
  fi
fi

echo "Installing from Debian: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
# Without systemd, its boot links go too.
if [ -n "$brltty_off" ]; then $sudo update-rc.d brltty disable >/dev/null 2>&1 || true; fi
