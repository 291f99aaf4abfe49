#!/usr/bin/env bash
# `make web`: the toolchain, the browser libraries (once) and the game for the browser, put
# together in build/web/ (index.html, fruitstack.js, fruitstack.wasm, fruitstack.data).
# WEB_NAME=x builds in build/x-cmake and puts the result in build/x/ instead (several builds side
# by side).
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
name="${WEB_NAME:-web}"
cmake_dir="$root/build/$name-cmake"
cmake --preset web -B "$cmake_dir" >/dev/null
cmake --build "$cmake_dir" -j "$jobs" --target fruitstack
bash scripts/web/check-sounds.sh assets "$cmake_dir/web-assets" "$cmake_dir/sound-check"

out="$root/build/$name"
mkdir -p "$out"
for f in fruitstack.js fruitstack.wasm fruitstack.data; do
  cp "$cmake_dir/$f" "$out/$f.tmp" && mv "$out/$f.tmp" "$out/$f"
done
cp web/index.html "$out/index.html"
total=0
for f in index.html fruitstack.js fruitstack.wasm fruitstack.data; do
  total=$((total + $(gzip -9 -c "$out/$f" | wc -c)))
done
echo "web: build/$name/ is ready ($(du -ch "$out"/* | tail -n 1 | cut -f1) on disk," \
  "$((total / 1024)) KiB gzipped); make serve-web serves it"
