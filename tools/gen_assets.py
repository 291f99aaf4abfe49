#!/usr/bin/python3
"""Regenerates every generated asset: pictures, sounds, voices, music and the UI font copy,
then checks the result.

    /usr/bin/python3 tools/gen_assets.py [--out assets] [--only art|sounds|voices|music|fonts]

Needs the Debian packages listed in scripts/install-asset-tools.sh (not needed to build or run
the game). Levels, presets, tables and ad settings under assets/ are not touched.
"""

import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep tools/ free of __pycache__
sys.path.insert(0, HERE)

import check_assets  # noqa: E402
import gen_art  # noqa: E402

# The UI font: Comfortaa (rounded, friendly), from Debian's fonts-comfortaa.
FONT_DIR = "/usr/share/fonts/truetype/comfortaa"
FONTS = ["Comfortaa-Bold.ttf", "Comfortaa-Regular.ttf"]


def copy_fonts(out):
    dst = os.path.join(out, "fonts")
    os.makedirs(dst, exist_ok=True)
    for name in FONTS:
        src = os.path.join(FONT_DIR, name)
        if not os.path.exists(src):
            sys.exit("gen_assets: %s is missing; run scripts/install-asset-tools.sh" % src)
        shutil.copyfile(src, os.path.join(dst, name))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.normpath(os.path.join(HERE, "..", "assets")))
    ap.add_argument("--only", choices=["art", "sounds", "voices", "music", "fonts"])
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    if args.only in (None, "art"):
        print("gen_assets: %d pictures" % len(gen_art.build(out)))
    if args.only in (None, "fonts"):
        copy_fonts(out)
    audio = [sys.executable, os.path.join(HERE, "gen_audio.py"), "--out", out]
    if args.only in ("sounds", "voices", "music"):
        audio += ["--only", args.only]
    if args.only in (None, "sounds", "voices", "music"):
        subprocess.run(audio, check=True)
    sys.exit(check_assets.check(out))


if __name__ == "__main__":
    main()
