#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each for SECONDS (default 60), seeded from the test fixtures and the shipped data.
# Fails on a crash, a leak, an input that takes more than 10 s, or a broken property (a saved
# document that does not read back equal). Inputs found are kept in build/fuzz/corpus/,
# failing ones in build/fuzz/artifacts/.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
tessaly_install_packages "${TESSALY_PACKAGES[@]}" "${TESSALY_FUZZ_PACKAGES[@]}"
tessaly_configure build/fuzz RelWithDebInfo -DCMAKE_CXX_COMPILER="$(command -v clang++-14)" -DTESSALY_FUZZ=ON \
  -DTESSALY_BUILD_TESTS=OFF -DTESSALY_BUILD_BENCH=OFF
cmake --build build/fuzz --parallel "$(nproc)" --target fuzz_targets

seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fingerprint_reader_fuzz definition_file_fuzz registry_converters_fuzz text_utils_fuzz
  update_info_fuzz)

seeds_of() {
  case $1 in
    fingerprint_reader_fuzz) echo tests/fixtures/reader tests/fixtures/integrity/*.xml ;;
    definition_file_fuzz) echo data/*.def ;;
    registry_converters_fuzz) echo tests/fixtures/refdata ;;
    text_utils_fuzz) echo tests/fixtures/refdata tests/fixtures/reader ;;
    update_info_fuzz) echo tests/fixtures/update ;;
  esac
}

# Scratch files in memory: the converters replace their output with an fsync per input.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build/fuzz/artifacts
for target in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus"
  seeds=$(mktemp -d)
  # shellcheck disable=SC2046
  cp -r $(seeds_of "$target") "$seeds/"
  echo "== $target: $seconds s"
  status=0
  build/fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/artifacts/$target-" "$corpus" "$seeds" 2>&1 | tail -n 25 || status=$?
  rm -rf "$seeds"
  if [ "$status" -ne 0 ]; then
    echo "$target failed (exit $status); the input is in build/fuzz/artifacts/" >&2
    exit 1
  fi
done
