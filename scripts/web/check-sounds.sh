#!/usr/bin/env bash
# Checks the browser's re-encoded sounds and music with the browser build's own SDL_mixer (its
# stb_vorbis decoder), under node: each must decode, last as long as the desktop's original and
# keep its loudness (web/test/sound_check.c). Skipped when nothing changed since the last pass.
# Usage: scripts/web/check-sounds.sh ORIGINALS PACKED [WORK]   (e.g. assets build/web-cmake/web-assets)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
originals="${1:?usage: check-sounds.sh ORIGINALS PACKED}"
packed="${2:?usage: check-sounds.sh ORIGINALS PACKED}"
prefix="$root/build/web-deps/prefix"
work="${3:-$root/build/web-cmake/sound-check}"
passed="$work/passed"
mkdir -p "$work"

pairs=()
for f in "$originals"/sounds/*.wav "$originals"/music/*.ogg; do
  [ -e "$f" ] || continue
  rel="${f#"$originals"/}"
  copy="$packed/${rel%.*}.ogg"
  [ -e "$copy" ] || { echo "check-sounds: $copy is missing" >&2; exit 1; }
  pairs+=("$f" "$copy")
done
[ ${#pairs[@]} -gt 0 ] || { echo "check-sounds: no sounds under $originals" >&2; exit 1; }

stale=0
[ -e "$passed" ] || stale=1
check_src=("$root/web/test/sound_check.c" "$root/web/test/sound_check_pre.js")
for f in "${pairs[@]}" "${check_src[@]}" "$prefix/lib/libSDL2_mixer.a"; do
  [ "$stale" -eq 1 ] || [ "$f" -nt "$passed" ] && stale=1
done
if [ "$stale" -eq 0 ]; then
  echo "check-sounds: unchanged since the last pass"
  exit 0
fi

export NODE_PATH=/usr/share/nodejs
funcs="$work/library_funcs.json"
echo '["$autoResumeAudioContext", "$dynCall"]' >"$funcs"
emcc -O1 -I"$prefix/include/SDL2" "${check_src[0]}" --pre-js "${check_src[1]}" \
  -o "$work/sound_check.js" "$prefix/lib/libSDL2_mixer.a" "$prefix/lib/libSDL2.a" \
  -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 \
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@$funcs"
rm -f "$passed"
if node --no-experimental-fetch "$work/sound_check.js" "${pairs[@]}" >"$work/report.txt"; then
  echo "check-sounds: the $((${#pairs[@]} / 2)) browser sounds decode like their originals"
  touch "$passed"
else
  grep -v '^ok ' "$work/report.txt" >&2 || true
  echo "check-sounds: some browser sounds are not like their originals ($work/report.txt)" >&2
  exit 1
fi
