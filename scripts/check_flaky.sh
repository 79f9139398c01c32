#!/usr/bin/env bash
# Runs the whole suite of a build several times over, more tests at once than there are cores,
# so a test that depends on the order of tests or shares a folder, a port or the clock with
# another fails here every time rather than now and then.
#   scripts/check_flaky.sh [BUILD_DIR] [RUNS]   (defaults: build/release, 3)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-3}
ctest --test-dir "$build" --output-on-failure --parallel "$(($(nproc) * 2))" \
  --repeat until-fail:"$runs" --timeout 300
