#!/usr/bin/env bash
# Fails when the network code or a window that drives a transfer spins an event loop of its
# own (QEventLoop, processEvents): transfers are jobs whose signals arrive on the caller's
# loop, and a nested loop would bring back re-entry into half-finished steps.
# Usage: check_no_nested_loops.sh
set -euo pipefail
cd "$(dirname "$0")/.."
files=(src/core/net
  src/gui/dialogs/data_file_update_window.h src/gui/dialogs/data_file_update_window.cpp
  src/gui/dialogs/update_download_window.h src/gui/dialogs/update_download_window.cpp
  src/gui/dialogs/update_notify_dialog.h src/gui/dialogs/update_notify_dialog.cpp)
for file in "${files[@]}"; do
  if [ ! -e "$file" ]; then
    echo "$file is gone: update this check." >&2
    exit 1
  fi
done
# Comments aside: "// no processEvents here" is no call.
if grep -rnE 'processEvents|QEventLoop' "${files[@]}" | grep -vE '^[^:]+:[0-9]+:\s*//'; then
  echo "The lines above run a nested event loop in the transfer code." >&2
  exit 1
fi
echo "The transfer code runs no nested event loop."
