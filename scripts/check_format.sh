#!/usr/bin/env bash
# Fails when a C++ file of the project drifts from the repository's .clang-format.
# ./scripts/check_format.sh          lists the files that drift (exit 1 when any)
# ./scripts/check_format.sh --fix    formats them in place
set -euo pipefail
cd "$(dirname "$0")/.."
# One pinned version: another clang-format formats some constructs differently.
formatter=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$formatter" >/dev/null; then
  echo "$formatter is missing; ./test.sh installs it." >&2
  exit 1
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$formatter" -i "${files[@]}"
  exit 0
fi
drift=()
for file in "${files[@]}"; do
  "$formatter" --dry-run --Werror "$file" >/dev/null 2>&1 || drift+=("$file")
done
if [ ${#drift[@]} -gt 0 ]; then
  echo "Not formatted with $formatter (run scripts/check_format.sh --fix):" >&2
  printf '  %s\n' "${drift[@]}" >&2
  exit 1
fi
echo "${#files[@]} files formatted."
