#!/usr/bin/env bash
# Starts the game in a window when a display is there; otherwise the autoplay bot plays the first
# levels through the headless game and prints one line per level.
set -euo pipefail
exe="$1"
shift || true
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi
# The first five levels show the guide, the helper tutorials and the lucky spin's offer.
levels="${FRUITSTACK_PLAY_LEVELS:-1-5}"
echo "play: no display found (DISPLAY is not set), so the autoplay bot plays levels $levels headless instead"
exec "$exe" --headless --autoplay --levels "$levels" "$@"
