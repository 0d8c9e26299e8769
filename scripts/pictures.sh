#!/usr/bin/env bash
# Renders the README's pictures with the game's own headless backend: what a player sees, pixel for pixel.
# Usage: scripts/pictures.sh [path/to/pisica-headless]   (default build/pisica-headless)
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/pisica-headless}")
out=$(pwd)/docs
mkdir -p "$out"
cd data
# Each run waits past its keys, saves its canvas and ends with status 3.
shot() { PISICA_KEYS="$2" PISICA_PNG="$out/$1.png" "$game" 2>/dev/null || [ $? -eq 3 ]; }
shot intro ""
shot round "112213211"
shot final "1""12212332p""11121323p""22233233p""11233312p""12313312p"
echo "pictures written to docs/: intro.png round.png final.png"
