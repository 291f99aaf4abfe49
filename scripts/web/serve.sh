#!/usr/bin/env bash
# `make serve-web`: serves build/web/ on this machine only and prints the address.
# Usage: scripts/web/serve.sh [PORT]   (default 8080)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
port="${1:-${PORT:-8080}}"
if [ ! -f "$root/build/web/index.html" ]; then
  echo "serve-web: build/web/ is missing; run make web first" >&2
  exit 1
fi
echo "serve-web: Fruit Stack at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 "$root/scripts/web/serve.py" --dir "$root/build/web" --port "$port"
