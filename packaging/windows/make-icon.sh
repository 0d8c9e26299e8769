#!/usr/bin/env bash
# Makes pisica.ico, the program's icon on Windows, from the icon's PNG renders (../icon/render.sh): one
# picture each of 16, 32, 48 and 256 pixels, each kept as its PNG, as Windows reads them since Vista.
# Needs icotool (Debian icoutils). Usage: packaging/windows/make-icon.sh [OUTPUT.ico]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
icons="$here/../icon"
icotool --create --output="${1:-$here/pisica.ico}" \
    --raw="$icons/pisica-16.png" --raw="$icons/pisica-32.png" --raw="$icons/pisica-48.png" --raw="$icons/pisica-256.png"
