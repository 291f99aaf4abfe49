#!/usr/bin/env bash
# The browser version in headless Chromium: serves build/web/ on 127.0.0.1 and runs
# web/test/browser_test.mjs, which starts Chromium on a fresh profile (and restarts it on the same
# one), then web/test/offline_test.mjs (the game played offline from its service worker). On
# failure the screenshots the tests took are listed (and kept in the output folder).
# Usage: scripts/web/browser-test.sh [--measure] [--shots DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
name="${WEB_NAME:-web}"  # WEB_NAME=x tests build/x/ (see build.sh)
out="$root/build/$name-test"
rm -rf "$out"
mkdir -p "$out"
if [ ! -f "build/$name/index.html" ]; then
  echo "browser-test: build/$name/ is missing (make web)" >&2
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
profile="$(mktemp -d /tmp/fruitstack-chromium.XXXXXX)"
chromium_pidfile="$out/chromium.pid"

server_pid=""
cleanup() {
  # A child ended by the kill reports 143; under `set -e` that would become this script's
  # exit status, so every step here is allowed to fail. The test ends its Chromium itself;
  # the one it last started is ended here too in case the test itself was killed.
  if [ -f "$chromium_pidfile" ]; then
    local pid
    pid="$(cat "$chromium_pidfile")"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    rm -f "$chromium_pidfile"
  fi
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$profile" || true
}
trap cleanup EXIT

SERVE_WEB_QUIET=1 python3 scripts/web/serve.py --dir "build/$name" --port "$web_port" \
  >"$out/server.log" 2>&1 &
server_pid=$!

status=0
node --experimental-websocket --no-warnings web/test/browser_test.mjs \
  --url "http://127.0.0.1:$web_port/" --chromium "$chromium_bin" --profile "$profile" \
  --pidfile "$chromium_pidfile" --out "$out" --assets "$root/assets" "$@" || status=$?
# Installed and offline: a fresh profile on a server of its own, which the test stops.
if [ "$status" -eq 0 ]; then
  node --experimental-websocket --no-warnings web/test/offline_test.mjs --dir "build/$name" \
    --chromium "$chromium_bin" --pidfile "$chromium_pidfile" --out "$out" || status=$?
fi
if [ "$status" -ne 0 ]; then
  echo "browser-test: screenshots of the failed run:" >&2
  for f in "$out"/*.png; do [ -f "$f" ] && echo "  $f" >&2; done
  echo "browser-test: the last lines of Chromium's log:" >&2
  grep -v dbus "$out/chromium.log" | tail -n 20 >&2 || true
fi
trap - EXIT
cleanup
exit "$status"
