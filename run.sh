#!/usr/bin/env bash
# Builds Tessaly (Release) and starts the editor, optionally with a file: ./run.sh [FILE.xml]
set -euo pipefail
cd "$(dirname "$0")"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  echo "No display found: Tessaly is a desktop program and needs one." >&2
  echo "To run it without a screen, start it under a virtual display:" >&2
  echo "  apt-get install xvfb xauth && xvfb-run -a ./run.sh $*" >&2
  exit 1
fi
source scripts/setup.sh
tessaly_install_packages "${TESSALY_PACKAGES[@]}"
tessaly_configure build/release Release
cmake --build build/release --parallel "$(nproc)" --target tessaly
exec build/release/src/app/tessaly "$@"
