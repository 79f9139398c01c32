#!/usr/bin/env bash
# Times the registry conversions against `LC_ALL=C sort -f` of the same file (the reference
# run) and 100,000 vendor look-ups on the converted file. Benchmarks, not tests: nothing here
# fails on a slow machine. Usage: bench/refdata_bench.sh [BUILD_DIR]   (RUNS=n, default 9)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
cli=$build/src/cli/tessaly-cli
lookup=$build/bench/refdata_lookup_bench
ieee=/usr/share/ieee-data
runs=${RUNS:-9}
out=bench/out
mkdir -p "$out"
cmake --build "$build" --target tessaly-cli refdata_lookup_bench >/dev/null

# Median of $runs runs: "wall_ms cpu_ms" (cpu = user + system). The converter's wall time
# includes flushing its output to disk before the atomic rename; sort writes to /dev/null.
measure() {
  local TIMEFORMAT='%3R %3U %3S' samples=()
  for _ in $(seq "$runs"); do
    samples+=("$({ time "$@" >/dev/null 2>&1; } 2>&1 | awk '{printf "%.1f %.1f", $1 * 1000, ($2 + $3) * 1000}')")
  done
  printf '%s\n' "${samples[@]}" | sort -n -k2 | sed -n "$(((runs + 1) / 2))p"
}

printf '%-9s %11s %11s %11s %11s %10s %10s\n' input conv_wall conv_cpu sort_wall sort_cpu ratio_wall ratio_cpu
for job in oui:oui.txt csv:oui.csv csv:mam.csv; do
  kind=${job%%:*} name=${job#*:} file=$ieee/${job#*:}
  read -r cw cc < <(measure "$cli" convert "$kind" "$file" "$out/$name.def")
  read -r sw sc < <(measure env LC_ALL=C sort -f "$file")
  awk -v n="$name" -v cw="$cw" -v cc="$cc" -v sw="$sw" -v sc="$sc" \
    'BEGIN {printf "%-9s %11.1f %11.1f %11.1f %11.1f %10.2f %10.2f\n", n, cw, cc, sw, sc, cw / sw, cc / (sc > 0 ? sc : 1)}'
done

"$lookup" "$out/oui.txt.def" 100000
