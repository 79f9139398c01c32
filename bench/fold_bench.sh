#!/usr/bin/env bash
# Folding 14 datasets (one per dataset category, half of the names shared between them) into
# one repository with `tessaly-cli fold`, against `tessaly-cli resave` of the same 14 files.
# Usage: bench/fold_bench.sh [COUNT...]   (fingerprints per dataset; default: 10000)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench_support.sh

printf "%-8s | %-10s %-10s %6s\n" "fps/file" "fold s" "resave s" ratio
for n in "${@:-10000}"; do
  base="$out/fingerprints-$n.xml"
  [ -f "$base" ] || python3 bench/generate_fingerprints.py "$n" 5 "$base"
  dir="$out/fold-$n"
  mkdir -p "$dir"
  python3 - "$base" "$dir" <<'PY'
import re, sys
base, folder = sys.argv[1], sys.argv[2]
text = open(base, encoding="utf-8").read()
keys = ["DHCP", "DHCPv6", "DNS", "ICMP", "MAC", "NTP", "SIPSERVER", "SMB", "SMBBROWSER", "SSH", "SSL",
        "TCP", "WEBSERVER", "WEBUSERAGENT"]
for k, key in enumerate(keys):
    # Every other fingerprint keeps its name (shared by all datasets), the rest become this one's.
    counter = iter(range(10**9))
    named = re.sub(r'(<fingerprint name="[^"]*?)(")',
                   lambda m: m.group(1) + (f" {key}" if next(counter) % 2 else "") + m.group(2), text)
    named = named.replace("<DHCP ", f"<{key} ", 1).replace("</DHCP>", f"</{key}>")
    open(f"{folder}/{key}.xml", "w", encoding="utf-8", newline="").write(named)
PY
  rm -f "$dir/repository.xml"
  fold_s=$(seconds "$cli" fold --repository "$dir/repository.xml" "$dir"/*.xml)
  start=$(date +%s%N)
  for file in "$dir"/*.xml; do
    [ "$file" = "$dir/repository.xml" ] || "$cli" resave "$file" "$dir/resaved.tmp" >/dev/null 2>&1
  done
  resave_s=$(awk -v ns=$(( $(date +%s%N) - start )) 'BEGIN { printf "%.2f", ns / 1e9 }')
  rm -f "$dir/resaved.tmp" "$dir/resaved.~tmp"
  printf "%-8s | %-10s %-10s %6s\n" "$n" "$fold_s" "$resave_s" \
    "$(ratio "$fold_s" "$resave_s")"
done
echo "Goal: the fold <= 2 x resave of the same files, and linear in the fingerprints per file."
