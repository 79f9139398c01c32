# Sourced by the benchmark scripts: builds the release tree and names its output folder.
source scripts/setup.sh
tessaly_install_packages "${TESSALY_PACKAGES[@]}" python3 time
tessaly_build build/release Release
cli=build/release/src/cli/tessaly-cli
out=bench/out
mkdir -p "$out"

# Wall-clock seconds of one command; a command that reports by its exit status is no failure.
seconds() {
  /usr/bin/time -f "%e" -o "$out/time.txt" "$@" >/dev/null 2>&1 || true
  tail -n 1 "$out/time.txt"
}

# a / b with two decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "n/a"; else printf "%.2f", a / b }'; }
