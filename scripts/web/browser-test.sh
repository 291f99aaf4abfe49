#!/usr/bin/env bash
# The browser version in headless Chromium: serves build/web/ on 127.0.0.1, starts Chromium with
# a fresh profile and runs web/test/browser_test.mjs against it. On failure the screenshots the
# test took are listed (and kept in the output folder).
# Usage: scripts/web/browser-test.sh [--measure] [--shots DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
out="$root/build/web-test"
rm -rf "$out"
mkdir -p "$out"
if [ ! -f build/web/index.html ]; then
  echo "browser-test: build/web/ is missing (make web)" >&2
  exit 1
fi
chromium_bin="$(command -v chromium || true)"
if [ -z "$chromium_bin" ]; then
  echo "browser-test: no chromium (scripts/web/install-toolchain.sh installs it)" >&2
  exit 1
fi

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}
web_port="$(free_port)"
devtools_port="$(free_port)"
profile="$(mktemp -d /tmp/fruitstack-chromium.XXXXXX)"

server_pid=""
chromium_pid=""
cleanup() {
  # A child ended by the kill reports 143; under `set -e` that would become this script's
  # exit status, so every step here is allowed to fail.
  if [ -n "$chromium_pid" ]; then kill "$chromium_pid" 2>/dev/null || true; wait "$chromium_pid" 2>/dev/null || true; fi
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$profile" || true
}
trap cleanup EXIT

SERVE_WEB_QUIET=1 python3 scripts/web/serve.py --dir build/web --port "$web_port" \
  >"$out/server.log" 2>&1 &
server_pid=$!

"$chromium_bin" --headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader \
  --no-first-run --no-default-browser-check --disable-extensions --mute-audio \
  --user-data-dir="$profile" --remote-debugging-address=127.0.0.1 \
  --remote-debugging-port="$devtools_port" --window-size=540,960 about:blank \
  >"$out/chromium.log" 2>&1 &
chromium_pid=$!

status=0
node --experimental-websocket --no-warnings web/test/browser_test.mjs \
  --url "http://127.0.0.1:$web_port/" --devtools "$devtools_port" --out "$out" \
  --assets "$root/assets" "$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "browser-test: screenshots of the failed run:" >&2
  for f in "$out"/*.png; do [ -f "$f" ] && echo "  $f" >&2; done
  echo "browser-test: the last lines of Chromium's log:" >&2
  grep -v dbus "$out/chromium.log" | tail -n 20 >&2 || true
fi
trap - EXIT
cleanup
exit "$status"
