#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need.
# Safe to run again: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-dev clang-format
  xvfb xauth python3
  sox libsox-fmt-base
)

exec bash "$(dirname "$0")/apt-install-missing.sh" install-deps "${PACKAGES[@]}"
