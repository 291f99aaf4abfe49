#!/usr/bin/env bash
# `make web`: the toolchain, the browser libraries (once) and the game for the browser, put
# together in build/web/ (index.html, fruitstack.js, fruitstack.wasm, fruitstack.data).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
jobs="${WEB_JOBS:-6}"
[ "$jobs" -gt 6 ] && jobs=6

bash scripts/web/install-toolchain.sh
bash scripts/web/build-deps.sh build/web-deps

export NODE_PATH=/usr/share/nodejs
export PKG_CONFIG_LIBDIR="$root/build/web-deps/prefix/lib/pkgconfig"
unset PKG_CONFIG_PATH
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs" --target fruitstack
bash scripts/web/check-sounds.sh assets build/web-cmake/web-assets

out="$root/build/web"
mkdir -p "$out"
for f in fruitstack.js fruitstack.wasm fruitstack.data; do
  cp "build/web-cmake/$f" "$out/$f.tmp" && mv "$out/$f.tmp" "$out/$f"
done
cp web/index.html "$out/index.html"
total=0
for f in index.html fruitstack.js fruitstack.wasm fruitstack.data; do
  total=$((total + $(gzip -9 -c "$out/$f" | wc -c)))
done
echo "web: build/web/ is ready ($(du -ch "$out"/* | tail -n 1 | cut -f1) on disk," \
  "$((total / 1024)) KiB gzipped); make serve-web serves it"
