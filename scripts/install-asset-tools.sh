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

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-asset-tools: everything is already installed"
  exit 0
fi

echo "install-asset-tools: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
