#!/usr/bin/env bash
# tessaly-cli check against tessaly-cli resave of the same file: checking every test should
# cost no more than reading and writing the file.
# Usage: bench/check_bench.sh [COUNT...]   (default: 100000 fingerprints, 5 tests each)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_support.sh

printf "%-8s | %-10s %-10s %6s\n" fps "check s" "resave s" ratio
for n in "${@:-100000}"; do
  file="$out/fingerprints-$n.xml"
  [ -f "$file" ] || python3 bench/generate_fingerprints.py "$n" 5 "$file"
  check_s=$(seconds "$cli" check "$file")
  cp "$file" "$out/resave.xml"
  resave_s=$(seconds "$cli" resave "$out/resave.xml")
  printf "%-8s | %-10s %-10s %6s\n" "$n" "$check_s" "$resave_s" \
    "$(ratio "$check_s" "$resave_s")"
done
echo "Goal: check <= 1 x resave. (The generated tests carry numeric DHCP message types, so every"
echo "test is reported: the worst case, one output line per test.)"
