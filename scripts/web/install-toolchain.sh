#!/usr/bin/env bash
# Installs what the browser build and its test need: Debian's emscripten (clang, lld, binaryen),
# node, Chromium, the host tools the dependency builds use, and pngquant, SoX (with its Ogg
# Vorbis encoder) and fontTools for the browser's smaller copy of the assets. Safe to run again.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exec bash "$here/../apt-install-missing.sh" web-toolchain \
  emscripten nodejs chromium build-essential ninja-build cmake pkg-config tcl8.6 dpkg-dev python3 \
  ca-certificates pngquant sox libsox-fmt-base fonttools
