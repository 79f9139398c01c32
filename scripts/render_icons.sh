#!/usr/bin/env bash
# Renders the PNG sizes of the icon from data/desktop/tessaly.svg (needs rsvg-convert from
# librsvg2-bin). The PNGs are kept in the repository so the build needs no SVG renderer;
# run this again after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../data/desktop"
mkdir -p icons
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" tessaly.svg -o "icons/tessaly-$size.png"
done
