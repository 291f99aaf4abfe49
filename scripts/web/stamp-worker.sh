#!/usr/bin/env bash
# Writes DIR/sw.js, the page's service worker, from web/sw.js: in front of it the files the worker
# keeps (the page as "./") and the build's version, a hash of their contents, so the worker's
# bytes change exactly when one of the files does and browsers then take the new build.
# Usage: scripts/web/stamp-worker.sh DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
dir="${1:?usage: stamp-worker.sh DIR}"
cached=(index.html fruitstack.js fruitstack.wasm fruitstack.data manifest.webmanifest icon-192.png)
for f in "${cached[@]}"; do
  [ -f "$dir/$f" ] || { echo "stamp-worker: $dir/$f is missing" >&2; exit 1; }
done
version="$(for f in "${cached[@]}"; do echo "$f $(sha256sum <"$dir/$f")"; done | sha256sum | cut -c1-16)"
list="$(printf '"%s", ' "${cached[@]}" | sed -e 's/"index.html"/".\/"/' -e 's/, $//')"
{
  echo "const BUILD = { version: \"$version\", files: [$list] };"
  cat "$root/web/sw.js"
} >"$dir/sw.js.tmp"
mv "$dir/sw.js.tmp" "$dir/sw.js"
