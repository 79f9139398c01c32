#!/usr/bin/env bash
# Opening and re-saving large fingerprint files, side by side with xmllint on the same files.
# Usage: bench/file_bench.sh [COUNT...]   (default: 10000 100000 fingerprints, 5 tests each)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
tessaly_install_packages "${TESSALY_PACKAGES[@]}" python3 time
tessaly_build build/release Release
bin=build/release
out=bench/out
mkdir -p "$out"

# seconds and peak kilobytes of one command: "<s> <kb>"
measure() {
  /usr/bin/time -f "%e %M" -o "$out/time.txt" "$@" >/dev/null 2>"$out/stderr.txt" || { cat "$out/stderr.txt" >&2; exit 1; }
  cat "$out/time.txt"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "n/a"; else printf "%.2f", a / b }'; }

printf "%-8s %8s | %-24s %-24s %6s | %-24s %-24s %6s | %s\n" fps MB "open s (MB peak)" "xmllint --noout" ratio \
  "resave s (MB peak)" "xmllint --format" ratio "peak/file"
for count in "${@:-10000 100000}"; do
  for n in $count; do
    file="$out/fingerprints-$n.xml"
    [ -f "$file" ] || python3 bench/generate_fingerprints.py "$n" 5 "$file"
    size_kb=$(( $(stat -c %s "$file") / 1024 ))
    read -r open_s open_kb < <(measure "$bin/bench/open_bench" "$file")
    read -r lint_s lint_kb < <(measure xmllint --noout "$file")
    cp "$file" "$out/resave.xml"
    read -r save_s save_kb < <(measure "$bin/src/cli/tessaly-cli" resave "$out/resave.xml")
    read -r fmt_s fmt_kb < <(measure xmllint --format --output "$out/format.xml" "$file")
    printf "%-8s %8s | %-24s %-24s %6s | %-24s %-24s %6s | %s\n" "$n" "$((size_kb / 1024))" \
      "$open_s ($((open_kb / 1024)))" "$lint_s ($((lint_kb / 1024)))" "$(ratio "$open_s" "$lint_s")" \
      "$save_s ($((save_kb / 1024)))" "$fmt_s ($((fmt_kb / 1024)))" "$(ratio "$save_s" "$fmt_s")" \
      "$(ratio "$save_kb" "$size_kb")"
  done
done
echo "Goals: open <= 0.5 x xmllint --noout, resave <= 0.5 x xmllint --format, peak <= 3 x file size."
