#!/usr/bin/env bash
# Installs the Debian packages that tools/gen_assets.py needs to regenerate the pictures,
# sounds, music and font copy under assets/. The game itself does not need any of them.
# Safe to run again: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  python3 python3-pil python3-fonttools
  fonts-noto-color-emoji fonts-comfortaa
  sox libsox-fmt-base espeak-ng
)

exec bash "$(dirname "$0")/apt-install-missing.sh" install-asset-tools "${PACKAGES[@]}"
