#!/usr/bin/env bash
# Installs what the browser build and its test need: Debian's emscripten (clang, lld, binaryen),
# node, Chromium, and the host tools the dependency builds use. Safe to run again.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exec bash "$here/../apt-install-missing.sh" web-toolchain \
  emscripten nodejs chromium build-essential ninja-build cmake pkg-config tcl8.6 dpkg-dev python3 \
  ca-certificates
