#!/usr/bin/env bash
# Opening, exporting, re-saving and checking large fingerprint files, side by side with xmllint
# and pugixml's bare parse of the same files; prints every ratio with its goal.
# The find over tests is in bench/window_bench.sh.
# Usage: bench/file_bench.sh [COUNT...]   (default: 10000 100000 fingerprints, 3 tests each)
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
# the medians of five runs after a warm-up: "<s> <kb>"; MEASURE=measure_failing for a
# command that reports by its exit status (check)
median5() {
  "$@" >/dev/null 2>&1 || true
  local runs
  runs=$(for _ in 1 2 3 4 5; do "${MEASURE:-measure}" "$@"; done)
  echo "$(echo "$runs" | sort -n -k1,1 | sed -n 3p | cut -d' ' -f1) $(echo "$runs" | sort -n -k2,2 | sed -n 3p | cut -d' ' -f2)"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "n/a"; else printf "%.2f", a / b }'; }
row() { printf "%-44s %8s %10s  %-28s %6s  %s\n" "$@"; }

cli="$bin/src/cli/tessaly-cli"
for n in ${@:-10000 100000}; do
  file="$out/fingerprints-$n-3.xml"
  [ -f "$file" ] || python3 bench/generate_fingerprints.py "$n" 3 "$file"
  size_kb=$(( $(stat -c %s "$file") / 1024 ))
  echo "== $n fingerprints, 3 tests each, $((size_kb / 1024)) MB (medians of five runs)"
  read -r lint_s lint_kb < <(median5 xmllint --noout "$file")
  read -r fmt_s fmt_kb < <(median5 xmllint --format --output "$out/format.xml" "$file")
  read -r parse_s parse_kb < <(median5 "$bin/bench/parse_bench" "$file")
  read -r csv_s csv_kb < <(median5 "$cli" export-csv "$file" "$out/export.csv")
  cp "$file" "$out/resave.xml"
  read -r save_s save_kb < <(median5 "$cli" resave "$out/resave.xml")
  read -r check_s check_kb < <(MEASURE=measure_failing median5 "$cli" check "$file")
  row figure seconds "peak MB" "against" ratio goal
  row "pugixml parse alone (floor)" "$parse_s" "$((parse_kb / 1024))" "xmllint --noout $lint_s s" \
    "$(ratio "$parse_s" "$lint_s")" "-"
  row "export-csv" "$csv_s" "$((csv_kb / 1024))" "xmllint --noout $lint_s s" "$(ratio "$csv_s" "$lint_s")" "<= 0.35"
  row "resave" "$save_s" "$((save_kb / 1024))" "xmllint --format $fmt_s s" "$(ratio "$save_s" "$fmt_s")" "<= 0.35"
  row "check" "$check_s" "$((check_kb / 1024))" "resave $save_s s" "$(ratio "$check_s" "$save_s")" "<= 1.0"
  row "peak of pugixml parse alone / file size" "" "" "" "$(ratio "$parse_kb" "$size_kb")" "-"
  row "peak of resave / file size" "" "" "" "$(ratio "$save_kb" "$size_kb")" "<= 2.0"
  row "peak of export-csv / file size" "" "" "" "$(ratio "$csv_kb" "$size_kb")" "<= 2.0"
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
