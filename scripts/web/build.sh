#!/usr/bin/env bash
# `make web`: the toolchain, the browser libraries (once) and the game for the browser, put
# together in build/web/: index.html, fruitstack.js, fruitstack.wasm, fruitstack.data, and what
# installs it as an app that plays offline: manifest.webmanifest, its icons and sw.js, the
# service worker stamped with this build's files.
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
cp web/index.html "$out/index.html.tmp" && mv "$out/index.html.tmp" "$out/index.html"
cp web/manifest.webmanifest "$out/manifest.webmanifest"

# The app's icons, drawn from the game's art (again only when the art or the tool changed),
# then quantised as the game's pictures are.
icon_sources=(web/make-icons.mjs assets/Skin/0/bg/background.png assets/Skin/0/fruits/1.png)
icons=(icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
stale=0
for i in "${icons[@]}"; do
  for s in "${icon_sources[@]}"; do [ -e "$out/$i" ] && [ ! "$s" -nt "$out/$i" ] || stale=1; done
done
if [ "$stale" -eq 1 ]; then
  node web/make-icons.mjs --assets assets --out "$out"
  for i in "${icons[@]}"; do
    status=0
    pngquant --speed 1 --strip --skip-if-larger --quality 70-95 --force --output "$out/$i" -- \
      "$out/$i" || status=$?
    [ "$status" -eq 0 ] || [ "$status" -eq 98 ] || [ "$status" -eq 99 ] ||
      { echo "web: pngquant failed on $out/$i" >&2; exit 1; }
  done
fi

# The service worker, stamped with the files it keeps and their version.
bash scripts/web/stamp-worker.sh "$out"

# What a first visit downloads: the page, the worker and what the worker keeps.
total=0
for f in index.html fruitstack.js fruitstack.wasm fruitstack.data manifest.webmanifest \
  icon-192.png sw.js; do
  total=$((total + $(gzip -9 -c "$out/$f" | wc -c)))
done
echo "web: build/$name/ is ready ($(du -ch "$out"/* | tail -n 1 | cut -f1) on disk," \
  "$((total / 1024)) KiB gzipped); make serve-web serves it"
