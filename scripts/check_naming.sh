#!/usr/bin/env bash
# Fails when a name in the project's C++ breaks the naming style of .clang-tidy (types
# PascalCase, functions and fields camelCase, constants kName).
# Usage: check_naming.sh [BUILD_DIR]   (a configured and built tree; default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if ! command -v run-clang-tidy-14 >/dev/null; then
  echo "run-clang-tidy-14 is missing; ./test.sh installs it." >&2
  exit 1
fi
run-clang-tidy-14 -clang-tidy-binary clang-tidy-14 -p "$build" -j "$(nproc)" -quiet \
  "^$PWD/(src|tests|bench|fuzz)/.*\.cpp$" >"$build/naming-check.log" 2>&1 || {
  grep -E 'error:' "$build/naming-check.log" | sed "s|^$PWD/||" | sort -u >&2
  echo "Names that break the style (whole output in $build/naming-check.log)." >&2
  exit 1
}
echo "Names follow the style."
