#!/usr/bin/env python3
"""Writes a copy of a generated fingerprint file that differs in PERCENT of its fingerprints,
as one side of a branch would: vary_fingerprints.py IN OUT SEED PERCENT

Of the fingerprints chosen (by SEED; an odd and an even SEED choose different ones) a third get another OS name, a third another weight in
their first test and a third are deleted; as many new fingerprints are added."""
import random
import re
import sys


def main():
    source, out, seed, percent = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
    with open(source, encoding="utf-8", newline="") as f:
        lines = f.read().split("\r\n")
    starts = [i for i, line in enumerate(lines) if line.lstrip().startswith("<fingerprint ")]
    rnd = random.Random(seed)
    # Odd and even seeds change different fingerprints, so that two sides merge without conflict.
    chosen = rnd.sample(starts[seed % 2::2], max(1, int(len(starts) * percent / 100)))
    deleted = set()
    for n, start in enumerate(chosen):
        kind = n % 3
        if kind == 0:
            lines[start] = re.sub(r'os_name="([^"]*)"', rf'os_name="\1 side {seed}"', lines[start])
        elif kind == 1:
            lines[start + 2] = re.sub(r'weight="(\d+)"', lambda m: f'weight="{int(m.group(1)) % 10 + 1}"',
                                      lines[start + 2], count=1)
        else:
            end = start
            while lines[end].strip() != "</fingerprint>":
                end += 1
            deleted.update(range(start, end + 1))
    added = []
    for n in range(len(chosen) // 3):
        added += [f'        <fingerprint name="Added {seed} {n:05d}" os_name="New" os_class="" os_vendor="" '
                  f'os_url="" device_type="" device_vendor="" device_url="" comments="" author="" '
                  f'last_updated="2026-12-01">',
                  '            <dhcp_tests>',
                  '                <test weight="5" matchtype="exact" dhcptype="1" dhcpoption55="1,3,6"/>',
                  '            </dhcp_tests>',
                  '        </fingerprint>']
    kept = [line for i, line in enumerate(lines) if i not in deleted]
    close = kept.index("    </fingerprints>")
    kept[close:close] = added
    with open(out, "w", encoding="utf-8", newline="") as f:
        f.write("\r\n".join(kept))


if __name__ == "__main__":
    main()
