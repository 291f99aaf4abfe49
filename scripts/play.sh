#!/usr/bin/env bash
# Starts the game in a window when a display is there, otherwise plays the headless demo.
set -euo pipefail
exe="$1"
shift || true
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi
echo "play: no display found (DISPLAY is not set), so the headless demo runs instead"
exec "$exe" --headless --demo "$@"
