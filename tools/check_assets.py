#!/usr/bin/env python3
"""Checks that every generated asset the game loads is present and sane: tile pictures and
backgrounds per skin, UI pictures, the font, every sound clip and voice line, and the music.

Reads file headers only (standard library, no image or audio packages): PNG pixel size, WAV
format and length, Ogg Vorbis sample rate and length, TrueType signature; plus file sizes.

Usage: tools/check_assets.py [ASSETS_FOLDER]   (exit status 1 when something is wrong)
"""
import os
import struct
import sys

SKINS = range(6)  # card skin ids with pictures
KINDS = range(1, 21)  # tile kinds
TILE_PX = (128, 128)
BG_PX = (1080, 1920)

# Every clip field of the sound manager, then the voice lines.
SOUNDS = [
    "click1", "click2", "click3", "block_click", "blockMoveFinish", "blockCash", "blockClear",
    "free_block", "game_over", "gold", "horeo", "no_more_move", "phaogiay", "sfx_popup",
    "sfx_wind", "showBoard", "win", "showView", "hideView", "winstarPop", "notification",
    "reward", "spin",
] + ["voice_%d" % i for i in range(1, 6)]
MUSIC = ["bg_1", "bg_2"]
MUSIC_MIN_SECONDS = 60.0
MUSIC_MAX_BYTES = 1_500_000

UI = [
    "tile_shadow", "tray_bg",
    "panel_popup", "panel_inner", "panel_title",
    "progress_frame", "progress_fill", "progress_fill_gold", "progress_fill_white",
    "icon_undo", "icon_suggest", "icon_shuffle",
    "icon_close", "icon_pause", "icon_play", "icon_replay", "icon_plus",
    "icon_settings", "icon_home", "icon_sound_on", "icon_sound_off", "icon_music",
    "icon_music_off", "icon_video", "icon_shop", "icon_skins", "icon_trophy", "icon_heart",
    "icon_clock", "icon_gem",
    "coin", "star_on", "star_dark", "chest", "chest_open", "piggy", "wheel", "wheel_pointer",
    "lock", "badge_plus", "badge_count", "badge_notify", "gift", "hand", "hand2",
    "glow_rays", "sparkle", "confetti", "party_popper", "white",
] + ["btn_round_" + c for c in ("green", "blue", "orange", "red", "purple", "yellow", "grey")] \
  + ["btn_wide_" + c for c in ("green", "blue", "orange", "red", "purple", "yellow", "grey")]

FONTS = ["Comfortaa-Bold", "Comfortaa-Regular"]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError("not a PNG")
    return struct.unpack(">II", head[16:24])


def wav_info(path):
    """(sample rate, channels, bits, seconds) of a PCM WAV."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not a WAV")
    pos, fmt, frames = 12, None, None
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif cid == b"data":
            frames = len(body)
        pos += 8 + size + (size & 1)
    if fmt is None or frames is None:
        raise ValueError("WAV without fmt or data chunk")
    _, channels, rate, _, align, bits = fmt
    return rate, channels, bits, frames / align / rate


def ogg_info(path):
    """(sample rate, channels, seconds) of an Ogg Vorbis stream."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"OggS":
        raise ValueError("not an Ogg stream")
    i = data.find(b"\x01vorbis")
    if i < 0:
        raise ValueError("not Vorbis")
    channels = data[i + 11]
    rate = struct.unpack("<I", data[i + 12:i + 16])[0]
    last = data.rfind(b"OggS")
    granule = struct.unpack("<q", data[last + 6:last + 14])[0]
    return rate, channels, granule / rate


def check(root):
    faults = []
    ok = 0

    def fault(rel, why):
        faults.append("%s: %s" % (rel, why))

    def sized(rel, lo, hi):
        path = os.path.join(root, rel)
        if not os.path.isfile(path):
            fault(rel, "missing")
            return None
        n = os.path.getsize(path)
        if not lo <= n <= hi:
            fault(rel, "%d bytes, expected %d..%d" % (n, lo, hi))
            return None
        return path

    def picture(rel, lo, hi, px=None):
        nonlocal ok
        path = sized(rel, lo, hi)
        if path is None:
            return
        try:
            w, h = png_size(path)
        except ValueError as e:
            return fault(rel, str(e))
        if px and (w, h) != px:
            return fault(rel, "%dx%d pixels, expected %dx%d" % (w, h, px[0], px[1]))
        if not (1 <= w <= 2048 and 1 <= h <= 2048):
            return fault(rel, "%dx%d pixels" % (w, h))
        ok += 1

    for sid in SKINS:
        for kind in KINDS:
            picture("Skin/%d/fruits/%d.png" % (sid, kind), 500, 64_000, TILE_PX)
        picture("Skin/%d/face.png" % sid, 500, 64_000, TILE_PX)
        picture("Skin/%d/bg/background.png" % sid, 5_000, 2_000_000, BG_PX)
    for name in UI:
        picture("ui/%s.png" % name, 60, 300_000)
    if sized("ui/slices.json", 10, 10_000):
        ok += 1

    for name in FONTS:
        rel = "fonts/%s.ttf" % name
        path = sized(rel, 10_000, 5_000_000)
        if path:
            with open(path, "rb") as f:
                sig = f.read(4)
            if sig in (b"\x00\x01\x00\x00", b"true", b"OTTO"):
                ok += 1
            else:
                fault(rel, "not a TrueType/OpenType font")

    for name in SOUNDS:
        rel = "sounds/%s.wav" % name
        path = sized(rel, 200, 400_000)
        if not path:
            continue
        try:
            rate, channels, bits, seconds = wav_info(path)
        except ValueError as e:
            fault(rel, str(e))
            continue
        if rate not in (22050, 44100) or channels != 1 or bits != 16:
            fault(rel, "%d Hz, %d channels, %d bit; expected 22050/44100 Hz mono 16 bit"
                  % (rate, channels, bits))
        elif not 0.01 <= seconds <= 3.0:
            fault(rel, "%.3f s long" % seconds)
        else:
            ok += 1

    for name in MUSIC:
        rel = "music/%s.ogg" % name
        path = sized(rel, 50_000, MUSIC_MAX_BYTES)
        if not path:
            continue
        try:
            rate, channels, seconds = ogg_info(path)
        except ValueError as e:
            fault(rel, str(e))
            continue
        if seconds < MUSIC_MIN_SECONDS:
            fault(rel, "%.1f s long, expected at least %.0f s" % (seconds, MUSIC_MIN_SECONDS))
        else:
            ok += 1

    if sized("LICENSES.md", 100, 200_000):
        ok += 1

    for line in faults:
        print("check_assets: " + line)
    print("check_assets: %d assets fine, %d faults" % (ok, len(faults)))
    return 1 if faults else 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets")
    sys.exit(check(os.path.abspath(root)))


if __name__ == "__main__":
    main()
