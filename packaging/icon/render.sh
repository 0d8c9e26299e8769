#!/usr/bin/env bash
# Renders pisica.svg into the PNGs beside it, one a size: pisica-16.png ... pisica-256.png.
# Needs rsvg-convert (Debian librsvg2-bin). Usage: packaging/icon/render.sh [OUTPUT_DIR]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${1:-$here}
mkdir -p "$out"
for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" "$here/pisica.svg" --output "$out/pisica-$size.png"
done
