#!/usr/bin/env python3
"""Writes a large, realistic DHCP fingerprint file: generate_fingerprints.py COUNT TESTS OUT"""
import random
import sys

OS = [("Windows", "Windows", "Microsoft"), ("Linux", "Linux", "Various"), ("Android", "Android", "Google"),
      ("iOS", "iOS", "Apple"), ("macOS", "Mac OS X", "Apple"), ("FreeBSD", "BSD", "FreeBSD Project")]
DEVICES = [("Printer", "Hewlett-Packard"), ("Phone", "Samsung"), ("Router", "Cisco"), ("Camera", "Axis"),
           ("Desktop", "Dell"), ("Laptop", "Lenovo"), ("Access Point", "Ubiquiti"), ("NAS", "Synology")]
OPTIONS = [1, 3, 6, 12, 15, 26, 28, 31, 33, 42, 43, 44, 46, 47, 51, 54, 58, 59, 60, 66, 67, 119, 121, 249, 252]
FIELDS = ["dhcpoptions", "dhcpoption55", "dhcpvendorcode", "ipttl"]


def attr(value):
    return value.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")


def main():
    count, tests, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    rnd = random.Random(42)
    lines = ['\ufeff<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- generated for benchmarks -->',
             '<DHCP created="2019-05-01" last_updated="2026-11-30" author="db@example.org" '
             'last_edited_by="db@example.org" last_edited_with="Tessaly">',
             '    <fingerprints>']
    for i in range(count):
        os_name, os_class, os_vendor = rnd.choice(OS)
        device, device_vendor = rnd.choice(DEVICES)
        name = f"{device_vendor} {device} {os_name} {i:06d}"
        lines.append(
            f'        <fingerprint name="{attr(name)}" os_name="{os_name} {rnd.randint(1, 12)}.{rnd.randint(0, 9)}" '
            f'os_class="{os_class}" os_vendor="{os_vendor}" os_url="https://www.example.com/os/{os_name.lower()}" '
            f'device_type="{device}" device_vendor="{device_vendor}" '
            f'device_url="https://www.example.com/devices/{i}" comments="Seen on site {rnd.randint(1, 500)} &amp; lab" '
            f'author="author{rnd.randint(1, 40)}@example.org" last_updated="20{rnd.randint(10, 26)}-0{rnd.randint(1, 9)}-1{rnd.randint(0, 9)}">')
        lines.append('            <dhcp_tests>')
        for _ in range(tests):
            field = rnd.choice(FIELDS)
            value = ",".join(str(o) for o in sorted(rnd.sample(OPTIONS, rnd.randint(4, 14))))
            if field == "dhcpvendorcode":
                value = f"MSFT 5.{rnd.randint(0, 9)}"
            elif field == "ipttl":
                value = str(rnd.choice([64, 128, 255]))
            lines.append(f'                <test weight="{rnd.randint(1, 10)}" matchtype="{rnd.choice(["exact", "partial"])}" '
                         f'dhcptype="{rnd.randint(1, 8)}" {field}="{value}"/>')
        lines.append('            </dhcp_tests>')
        lines.append('        </fingerprint>')
    lines += ['    </fingerprints>', '</DHCP>']
    with open(out, "w", encoding="utf-8", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


if __name__ == "__main__":
    main()
