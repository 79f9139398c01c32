#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing. Sourced by
# run.sh and test.sh.
set -euo pipefail

TESSALY_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libpugixml-dev libpcre2-dev libssl-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev
  fonts-dejavu-core ieee-data libxml2-utils
)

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

# tessaly_configure <build dir> <build type> [extra cmake arguments...]: once per build dir.
tessaly_configure() {
  local dir=$1 type=$2
  shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
  fi
}

# tessaly_build <build dir> <build type> [extra cmake arguments...]: configures and builds all.
tessaly_build() {
  tessaly_configure "$@"
  cmake --build "$1" --parallel "$(nproc)"
}
