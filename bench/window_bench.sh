#!/usr/bin/env bash
# The main window on a large file: opening it (model filled, sorted, shown) against the core
# open alone, sorting by a text column against `LC_ALL=C sort -f` of that column's text, and a
# find that hits the last row. Usage: bench/window_bench.sh [COUNT] (default 100000)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
tessaly_install_packages "${TESSALY_PACKAGES[@]}" python3
tessaly_build build/release Release
count=${1:-100000}
out=bench/out
mkdir -p "$out"
file="$out/fingerprints-$count.xml"
[ -f "$file" ] || python3 bench/generate_fingerprints.py "$count" 5 "$file"

core_ms=$(build/release/bench/open_bench "$file" | sed -n 's/.*open_ms=\([0-9]*\).*/\1/p')
window=$(build/release/bench/window_bench "$file" "$out/column.txt")
echo "$window"
window_ms=$(echo "$window" | awk '/window open/ { print $3 }')
sort_ms=$(echo "$window" | awk '/sort by OS Class/ { print $6 }')
start=$(date +%s%N)
LC_ALL=C sort -f "$out/column.txt" >/dev/null
reference_ms=$(( ($(date +%s%N) - start) / 1000000 ))
awk -v w="$window_ms" -v c="$core_ms" -v s="$sort_ms" -v r="$reference_ms" 'BEGIN {
  printf "core open %d ms: the window adds %.0f%% (goal: at most 50%%)\n", c, (w - c) * 100 / c
  printf "sort -f of the column %d ms: the list sort takes %.1f times that (goal: at most 3)\n", r, s / (r > 0 ? r : 1)
}'
