#!/usr/bin/env bash
# Downloading a large file from a loopback server: CurlHttpClient against `curl -s -o` of the
# same URL, and the longest stall of the caller's event loop meanwhile.
# Usage: bench/http_bench.sh [MEGABYTES]   (default 200)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
tessaly_install_packages "${TESSALY_PACKAGES[@]}" curl
tessaly_configure build/release Release
cmake --build build/release --target http_bench --parallel "$(nproc)"
out=bench/out
mkdir -p "$out"
build/release/bench/http_bench "$out" "${1:-200}"
