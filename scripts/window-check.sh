#!/usr/bin/env bash
# Window-level check: under Xvfb, the real window shows the loading scene, the menu and a level in
# play; each screenshot must be the window's size and not blank.
# Usage: scripts/window-check.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/debug}"
out="${2:-$build/window-check}"
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
sed "s|SHOTS|$out|g" tests/fixtures/scripts/window_check.jsonl > "$out/script.jsonl"
xvfb-run -a -s "-screen 0 1080x1920x24" \
  env SDL_AUDIODRIVER=dummy "$build/fruitstack" --script "$out/script.jsonl" --data-dir "$data" \
      --seed 5 --software-renderer > "$out/replies.jsonl"
cat "$out/replies.jsonl"
if grep -q '"ok":false' "$out/replies.jsonl"; then
  echo "window-check: a command failed"
  exit 1
fi
for shot in loading menu play; do
  python3 tools/check_screenshot.py "$out/$shot.png" 540 960
done
echo "window-check: fine"
