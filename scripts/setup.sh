#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing. Sourced by
# run.sh and test.sh.
set -euo pipefail

TESSALY_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libpugixml-dev libpcre2-dev libssl-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libexpat1-dev git
  fonts-dejavu-core ieee-data libxml2-utils
)
# The tools of the codebase checks (test.sh and CI), pinned: another version formats or
# names some constructs differently.
TESSALY_CHECK_PACKAGES=(clang-format-14 clang-tidy-14)
# What CI's install checks use (scripts/check_install.sh): the desktop entry and metainfo
# validators and the Debian package tools (dpkg-shlibdeps finds the runtime dependencies,
# lintian checks the package).
TESSALY_INSTALL_CHECK_PACKAGES=(desktop-file-utils appstream dpkg-dev file lintian)
# The fuzz targets: clang with libFuzzer and the sanitizer runtimes (scripts/fuzz.sh, CI).
TESSALY_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

tessaly_install_packages() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# tessaly_configure <build dir> <build type> [extra cmake arguments...]: runs cmake when the
# build dir is new or the arguments differ from its last configuration.
tessaly_configure() {
  local dir=$1 type=$2
  shift 2
  local arguments=(-S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@")
  local stamp="$dir/.tessaly-configure-arguments"
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "${arguments[*]}" ]; then
    cmake "${arguments[@]}"
    printf '%s' "${arguments[*]}" >"$stamp"
  fi
}

# tessaly_build <build dir> <build type> [extra cmake arguments...]: configures and builds all.
tessaly_build() {
  tessaly_configure "$@"
  cmake --build "$1" --parallel "$(nproc)"
}
