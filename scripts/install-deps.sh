#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Sparvane needs.
# Does nothing when they are all present already.
# Usage: scripts/install-deps.sh [fuzz]
#   fuzz  also the packages of the fuzzing build (scripts/fuzz.sh), which the plain build does
#         not need: clang, its libFuzzer and sanitizer runtimes, and llvm-symbolizer for stacks.
set -euo pipefail

PACKAGES=(
  cmake ninja-build ccache g++ lld pkg-config
  qt6-base-dev libqt6opengl6-dev libqt6svg6
  libgl-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  xvfb openbox x11-utils fonts-dejavu-core libxcb1-dev libxcb-xtest0-dev
  libx11-dev libxfixes-dev
  libmagick++-6.q16-dev libpng-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  googletest libgtest-dev libbenchmark-dev
  desktop-file-utils appstream shared-mime-info gtk-update-icon-cache
)
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev llvm-14)

case "${1:-}" in
  "") ;;
  fuzz) PACKAGES+=("${FUZZ_PACKAGES[@]}") ;;
  *) echo "usage: $0 [fuzz]" >&2; exit 2 ;;
esac

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]} (this may take a few minutes)"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
