#!/usr/bin/env bash
# tessaly-cli diff and merge on large files against resave of one of them: two sides that
# each differ from the base in PERCENT of their fingerprints (different ones, no conflict).
# Usage: bench/diff_merge_bench.sh [COUNT [PERCENT]]   (default: 100000 fingerprints, 1 %)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
tessaly_install_packages "${TESSALY_PACKAGES[@]}" python3 time
tessaly_build build/release Release
cli=build/release/src/cli/tessaly-cli
out=bench/out
mkdir -p "$out"
count=${1:-100000}
percent=${2:-1}

base=$out/fingerprints-$count.xml
[ -f "$base" ] || python3 bench/generate_fingerprints.py "$count" 5 "$base"
python3 bench/vary_fingerprints.py "$base" "$out/ours-$count.xml" 1 "$percent"
python3 bench/vary_fingerprints.py "$base" "$out/theirs-$count.xml" 2 "$percent"

# The best of five runs (the machine may be shared; the least disturbed run is the closest to
# the program's own cost): "<wall s> <cpu s> <peak kb>", each the least of the five. OK is the
# expected exit status.
measure() {
  local ok=$1 wall=999 cpu=999 kb=0 run
  shift
  for run in 1 2 3 4 5; do
    local status=0
    /usr/bin/time -f "%e %U %S %M" -o "$out/time.txt" "$@" >/dev/null 2>"$out/stderr.txt" || status=$?
    [ "$status" -eq "$ok" ] || { echo "exit status $status from $*" >&2; cat "$out/stderr.txt" >&2; exit 1; }
    # time(1) puts "Command exited with non-zero status" first.
    read -r wall cpu kb < <(tail -n 1 "$out/time.txt" |
      awk -v w="$wall" -v c="$cpu" '{ printf "%s %.2f %s\n", ($1 < w ? $1 : w), ($2 + $3 < c ? $2 + $3 : c), $4 }')
  done
  echo "$wall $cpu $kb"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "n/a"; else printf "%.2f", a / b }'; }

cp "$base" "$out/resave.xml"
read -r resave_s resave_cpu resave_kb < <(measure 0 "$cli" resave "$out/resave.xml")
read -r diff_s diff_cpu diff_kb < <(measure 1 "$cli" diff "$base" "$out/ours-$count.xml")
read -r merge_s merge_cpu merge_kb < <(measure 0 "$cli" merge "$base" "$out/ours-$count.xml" \
  "$out/theirs-$count.xml" -o "$out/merged.xml")
lines=$("$cli" diff "$base" "$out/ours-$count.xml" | grep -c '^[-+~]' || true)

printf "%s fingerprints, %s MB, each side differs in %s %% (%s diff blocks)\n" "$count" \
  "$(( $(stat -c %s "$base") / 1048576 ))" "$percent" "$lines"
printf "%-8s %8s %8s %10s %12s %12s\n" "" "wall s" "cpu s" "MB peak" "wall/resave" "cpu/resave"
for row in "resave $resave_s $resave_cpu $resave_kb" "diff $diff_s $diff_cpu $diff_kb" \
  "merge $merge_s $merge_cpu $merge_kb"; do
  read -r name wall cpu kb <<<"$row"
  printf "%-8s %8s %8s %10s %12s %12s\n" "$name" "$wall" "$cpu" "$((kb / 1024))" "$(ratio "$wall" "$resave_s")" \
    "$(ratio "$cpu" "$resave_cpu")"
done
echo "Goals: diff <= 2 x resave, merge <= 3 x resave."
