#!/usr/bin/env bash
# Clear + Undo + Redo of whole fingerprint files against opening them, and the memory left.
# Usage: bench/undo_bench.sh [COUNT...]   (default: 100000 fingerprints, 5 tests each)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
tessaly_install_packages "${TESSALY_PACKAGES[@]}" python3
cmake --build build/release --target undo_bench
out=bench/out
mkdir -p "$out"
for n in "${@:-100000}"; do
  file="$out/fingerprints-$n.xml"
  [ -f "$file" ] || python3 bench/generate_fingerprints.py "$n" 5 "$file"
  build/release/bench/undo_bench "$file"
done
