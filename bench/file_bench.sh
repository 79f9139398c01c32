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
# the same for a command that is expected to fail (a file the reader refuses)
measure_failing() {
  /usr/bin/time -f "%e %M" -o "$out/time.txt" "$@" >/dev/null 2>"$out/stderr.txt" || true
  cat "$out/time.txt" | tail -n 1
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
# The reader's worst cases: lines that open comments and never close them (parse error), the
# same lines inside a CDATA section of a well-formed file. Both must stay linear.
python3 -c "import sys; sys.stdout.write('<!--\n' * 16000)" >"$out/open-comments.xml"
python3 -c "import sys; sys.stdout.write('<DHCP><fingerprints/><![CDATA[\r\n' + '<!--\r\n' * 32000 + ']]></DHCP>\r\n')" \
  >"$out/cdata-comments.xml"
for file in "$out/open-comments.xml" "$out/cdata-comments.xml"; do
  read -r open_s open_kb < <(measure_failing "$bin/bench/open_bench" "$file")
  read -r lint_s lint_kb < <(measure_failing xmllint --noout "$file")
  printf "%-24s open %6s s (%s MB)   xmllint --noout %6s s\n" "$(basename "$file")" "$open_s" "$((open_kb / 1024))" "$lint_s"
done
echo "Goals: open <= 0.5 x xmllint --noout, resave <= 0.5 x xmllint --format, peak <= 3 x file size."
