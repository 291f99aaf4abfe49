#!/usr/bin/env bash
# Starts the game in a window when a display is there; otherwise the autoplay bot plays the first
# levels through the headless game and prints one line per level.
set -euo pipefail
exe="$1"
shift || true
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi
# Level 5 opens the lucky spin's offer, which the bot can only close once the spin popup has its
# close button; the first four levels show the guide and the three helper tutorials.
levels="${FRUITSTACK_PLAY_LEVELS:-1-4}"
echo "play: no display found (DISPLAY is not set), so the autoplay bot plays levels $levels headless instead"
exec "$exe" --headless --autoplay --levels "$levels" "$@"
