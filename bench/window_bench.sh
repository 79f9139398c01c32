#!/usr/bin/env bash
# The main window on a large file: opening it (model filled, sorted, shown) against the core
# open alone, sorting by a text column against `LC_ALL=C sort -f` of that column's text, and a
# find that hits the last row, and a find whose only hit is a test value of the last
# fingerprint against `grep -c` of that text. Usage: bench/window_bench.sh [COUNT] (default 100000)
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

# The last test of the fingerprint that sorts last by name gets a unique value.
needle=zz-needle-zz
python3 - "$file" "$out/needle.xml" "$needle" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
names = [(m.group(1).lower(), m.start()) for m in re.finditer(r'<fingerprint name="([^"]*)"', text)]
start = max(names)[1]
at = text.rindex('<test ', start, text.index('</fingerprint>', start))
end = text.index('/>', at)
test = re.sub(r'(dhcpoptions|dhcpoption55|dhcpvendorcode|ipttl)="[^"]*"', r'\1="' + sys.argv[3] + '"', text[at:end])
open(sys.argv[2], "w", encoding="utf-8", newline="").write(text[:at] + test + text[end:])
PY
file="$out/needle.xml"
core_ms=$(build/release/bench/open_bench "$file" | sed -n 's/.*open_ms=\([0-9]*\).*/\1/p')
window=$(build/release/bench/window_bench "$file" "$out/column.txt" "$needle")
echo "$window"
window_ms=$(echo "$window" | awk '/window open/ { print $3 }')
sort_ms=$(echo "$window" | awk '/sort by OS Class/ { print $6 }')
start=$(date +%s%N)
LC_ALL=C sort -f "$out/column.txt" >/dev/null
reference_ms=$(( ($(date +%s%N) - start) / 1000000 ))
find_ms=$(echo "$window" | awk '/find hitting a last test/ { print $6 }')
start=$(date +%s%N)
grep -c "$needle" "$file" >/dev/null
grep_ms=$(( ($(date +%s%N) - start) / 1000000 ))
awk -v w="$window_ms" -v c="$core_ms" -v s="$sort_ms" -v r="$reference_ms" -v f="$find_ms" -v g="$grep_ms" 'BEGIN {
  printf "core open %d ms: the window adds %.0f%% (goal: at most 50%%)\n", c, (w - c) * 100 / c
  printf "sort -f of the column %d ms: the list sort takes %.1f times that (goal: at most 3)\n", r, s / (r > 0 ? r : 1)
  printf "grep -c of the test value %d ms: the find takes %.1f times that (goal: at most 3)\n", g, f / (g > 0 ? g : 1)
}'
