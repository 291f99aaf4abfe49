#!/usr/bin/env bash
# The browser's copy of assets/, made smaller for the download: pictures quantised to at most
# 256 colours (pngquant), the music re-encoded at 22 kHz and a lower Vorbis quality, the sound
# effects as Ogg Vorbis files of the same name (the game looks for ".wav", then ".ogg"), the
# fonts cut down to the Latin letters and the signs the game's texts use (pyftsubset), the JSON
# documents (levels, tables, settings) without their layout's spaces, and everything else
# copied as it is; what the game never reads stays out. The desktop's assets/ is never written.
#
# Only what changed is redone: an output older than its source or than this script is made
# again, outputs whose source is gone are removed, and STAMP (default OUT.stamp) is touched
# when anything in OUT changed, so the link that packages OUT reruns only then. A source that
# cannot be re-encoded (a damaged file) stops the build with its name and the tool's message.
#
# Usage: scripts/web/pack-assets.sh SRC OUT [STAMP]
set -euo pipefail

# pngquant, where exit status 98 (larger than the source) and 99 (below the quality floor)
# mean "keep the source as it is".
quantise() {
  local status=0
  pngquant --speed 1 --strip --skip-if-larger "$@" || status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 98 ] || [ "$status" -eq 99 ]
}

# One output from one source (run in parallel by the main part below).
pack_one() {
  local src="$1" out="$2" rule="$3" tmp="$2.tmp"
  mkdir -p "$(dirname "$out")"
  rm -f "$tmp"
  if ! encode "$src" "$tmp" "$rule"; then
    rm -f "$tmp"
    echo "pack-assets: cannot make the browser's copy of $src ($rule; the lines above say why)" >&2
    return 1
  fi
  [ -s "$tmp" ] || cp "$src" "$tmp"
  mv "$tmp" "$out"
}

# encode SRC TMP RULE: writes TMP, or leaves it missing for "copy the source".
encode() {
  local src="$1" tmp="$2" rule="$3"
  case "$rule" in
    png)
      # Up to 256 colours with dithering, as few as keep pngquant's quality 95 (side by side
      # at three times the size, tiles and buttons look the same, their edges too); an image
      # that cannot reach the floor of 70, or comes out larger, is kept as it is (pngquant
      # exits 99 and 98 for those).
      quantise --quality 70-95 --output "$tmp" -- "$src"
      ;;
    png-gradient)
      # Large smooth gradients (the skins' backgrounds): dithering noise would cost more bytes
      # than it saves and shows on a flat sky, so no dithering and a high quality floor.
      quantise --nofs --quality 90-100 --output "$tmp" -- "$src"
      ;;
    music)
      # Background music under the game's effects: mono, 22 kHz, Vorbis quality 0 (about 24
      # kbit/s), 1 dB quieter: the originals peak at -1 dB and the coarser encoding overshoots
      # by about as much, which clipped.
      sox -V1 "$src" -t ogg -C 0 "$tmp" channels 1 gain -1 rate -v 22050
      ;;
    sound)
      # Short effects: the source's own rate, Vorbis quality 4, and 50 ms of silence after the
      # end: SDL_mixer 2.6 loses up to one mixer buffer (1024 frames, about 23 ms) at the end
      # of an Ogg file that it decodes whole, which would cut the effect's own tail.
      sox -V1 "$src" -t ogg -C 4 "$tmp" pad 0 0.05
      ;;
    font)
      # Latin-1 and Latin Extended-A, punctuation, currency, letterlike signs, arrows, maths
      # and geometric shapes. The layout tables go too: the text renderer (SDL_ttf without
      # HarfBuzz) reads only the glyphs, their metrics and the hinting.
      local ranges="U+0020-007E U+00A0-017F U+2000-206F U+20A0-20CF U+2100-214F U+2190-21FF
        U+2200-22FF U+25A0-25FF"
      pyftsubset "$src" --output-file="$tmp" --layout-features='' \
        --drop-tables+=GSUB,GPOS,GDEF,DSIG --unicodes="$ranges"
      # The fonts' licence (OFL 1.1, Reserved Font Name "Comfortaa") keeps that name for the
      # unmodified font: the cut-down copy is named otherwise inside the file (the game loads
      # a font by its file name, which stays).
      /usr/bin/python3 - "$tmp" <<'PY'
import sys
from fontTools.ttLib import TTFont

font = TTFont(sys.argv[1])
for record in font["name"].names:
    if record.nameID in (1, 3, 4, 6, 16, 18, 21):
        new = "FruitStackRounded" if record.nameID == 6 else "Fruit Stack Rounded"
        record.string = record.toUnicode().replace("Comfortaa", new)
font.save(sys.argv[1])
PY
      ;;
    json)
      # The same document without the spaces and line breaks of its layout (keys in their
      # order, numbers as written, text as UTF-8): the game parses it, never reads it as lines.
      /usr/bin/python3 - "$src" "$tmp" <<'PY'
import json
import sys

with open(sys.argv[1], encoding="utf-8") as f:
    try:
        doc = json.load(f)
    except ValueError as e:
        sys.exit(f"{sys.argv[1]}: not JSON ({e})")
with open(sys.argv[2], "w", encoding="utf-8") as f:
    json.dump(doc, f, ensure_ascii=False, separators=(",", ":"))
PY
      ;;
    *)
      ;;
  esac
}

if [ "${1:-}" = "--one" ]; then
  shift
  pack_one "$@"
  exit
fi

src="${1:?usage: pack-assets.sh SRC OUT [STAMP]}"
out="${2:?usage: pack-assets.sh SRC OUT [STAMP]}"
stamp="${3:-$out.stamp}"
[ -d "$src" ] || { echo "pack-assets: no folder $src" >&2; exit 1; }
for tool in pngquant sox pyftsubset /usr/bin/python3; do
  command -v "$tool" >/dev/null ||
    { echo "pack-assets: $tool is missing (scripts/web/install-toolchain.sh installs it)" >&2; exit 1; }
done
src="$(cd "$src" && pwd)"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
jobs="${WEB_JOBS:-6}"
[ "$jobs" -gt 6 ] && jobs=6

# Which output and which rule each source file gets.
rule_of() {
  case "$1" in
    */bg/*.png) echo png-gradient ;;
    *.png) echo png ;;
    music/*.ogg) echo music ;;
    sounds/*.wav) echo sound ;;
    # The game's texts are all in the bold cut (its default font is the first file in fonts/).
    fonts/Comfortaa-Regular.ttf) echo skip ;;
    fonts/*.ttf) echo font ;;
    *.json) echo json ;;
    *) echo copy ;;
  esac
}
output_of() {
  case "$1" in
    sounds/*.wav) echo "${1%.wav}.ogg" ;;
    *) echo "$1" ;;
  esac
}

declare -A wanted=()
todo="$(mktemp)"
trap 'rm -f "$todo"' EXIT
while IFS= read -r -d '' file; do
  rel="${file#"$src"/}"
  rule="$(rule_of "$rel")"
  [ "$rule" = skip ] && continue
  dst="$(output_of "$rel")"
  wanted["$dst"]=1
  if [ ! -e "$out/$dst" ] || [ "$file" -nt "$out/$dst" ] || [ "$self" -nt "$out/$dst" ]; then
    printf '%s\0%s\0%s\0' "$file" "$out/$dst" "$rule" >>"$todo"
  fi
done < <(find "$src" -type f ! -name '.*' -print0)

changed=0
if [ -s "$todo" ]; then
  count=$(($(tr -cd '\0' <"$todo" | wc -c) / 3))
  echo "pack-assets: making $count of ${#wanted[@]} files in $out"
  xargs -0 -n 3 -P "$jobs" bash "$self" --one <"$todo" ||
    { echo "pack-assets: $out is incomplete" >&2; exit 1; }
  changed=1
fi
while IFS= read -r -d '' file; do
  rel="${file#"$out"/}"
  if [ -z "${wanted[$rel]:-}" ]; then
    rm -f "$file"
    changed=1
  fi
done < <(find "$out" -type f -print0)
find "$out" -mindepth 1 -type d -empty -delete
if [ "$changed" -eq 1 ] || [ ! -e "$stamp" ]; then
  touch "$stamp"
fi
