#!/usr/bin/env bash
# Builds Tessaly and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
tessaly_install_packages "${TESSALY_PACKAGES[@]}" "${TESSALY_CHECK_PACKAGES[@]}"
tessaly_build build/release Release -DTESSALY_WERROR=ON
ctest --test-dir build/release --output-on-failure --parallel "$(nproc)" "$@"
