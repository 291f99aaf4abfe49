#!/usr/bin/env python3
"""Checks that every generated asset the game loads is present and sane: tile pictures and
backgrounds per skin, UI pictures, the font, every sound clip and voice line, and the music.

Reads file headers (standard library, no image or audio packages): PNG pixel size, WAV
format and length, Ogg Vorbis sample rate and length, TrueType signature; plus file sizes.

Then the sound mix, on the decoded samples: the loudness of each clip (ITU-R BS.1770: K-weighting,
400 ms blocks, absolute and relative gates; a clip shorter than a block is one block padded with
silence), the spread of the clips' loudness, the music's margin under the clips, the peak of a
clip summed over the music (both play at full volume) and a clip's first and last samples (a
clip that starts or stops away from zero clicks). The music is decoded with sox
(`--no-mix` skips the mix checks).

Usage: tools/check_assets.py [--no-mix] [--mix-report] [ASSETS_FOLDER]
(exit status 1 when something is wrong)
"""
import array
import math
import os
import shutil
import statistics
import struct
import subprocess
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

# The mix. Loudness in LUFS, levels in dBFS.
MIX_SPREAD_LU = 6.0  # loudest clip minus quietest
MIX_MUSIC_MARGIN_LU = (6.0, 12.0)  # music this far under the clips' median
MIX_SUM_PEAK_DBFS = -0.1  # a clip's peak plus the music's peak, as if both met in phase
MIX_EDGE_DBFS = -50.0  # a clip's first and last samples
SILENT = 2 / 32768  # under two steps of 16 bits: digital silence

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


def wav_samples(path):
    """(sample rate, samples in -1..1) of a 16-bit mono PCM WAV."""
    rate, channels, bits, _ = wav_info(path)
    if channels != 1 or bits != 16:
        raise ValueError("not 16-bit mono")
    with open(path, "rb") as f:
        data = f.read()
    pos = 12
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        if cid == b"data":
            pcm = array.array("h")
            pcm.frombytes(data[pos + 8:pos + 8 + size - (size & 1)])
            if sys.byteorder == "big":
                pcm.byteswap()
            return rate, [v / 32768.0 for v in pcm]
        pos += 8 + size + (size & 1)
    raise ValueError("WAV without data chunk")


def decoded_samples(path, rate):
    """Samples in -1..1 of any file sox reads, as mono at `rate` hertz."""
    if shutil.which("sox") is None:
        raise ValueError("sox is needed to decode it (scripts/install-deps.sh)")
    r = subprocess.run(["sox", "-V1", path, "-t", "raw", "-e", "floating-point", "-b", "32",
                        "-c", "1", "-r", str(rate), "-"], stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise ValueError("sox cannot decode it: " + r.stderr.decode(errors="replace").strip())
    pcm = array.array("f")
    pcm.frombytes(r.stdout[:len(r.stdout) // 4 * 4])
    if sys.byteorder == "big":
        pcm.byteswap()
    return pcm


def biquad(x, b0, b1, b2, a1, a2):
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, x0 in enumerate(x):
        y0 = b0 * x0 + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        out[i] = y0
        x2, x1, y2, y1 = x1, x0, y1, y0
    return out


def k_weighted(x, rate):
    """BS.1770's K-weighting (a high shelf, then a high-pass), designed for `rate`."""
    k = math.tan(math.pi * 1681.974450955533 / rate)
    vh = 10 ** (3.999843853973347 / 20)
    vb = vh ** 0.4996667741545416
    q = 0.7071752369554196
    a0 = 1 + k / q + k * k
    y = biquad(x, (vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
               (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    k = math.tan(math.pi * 38.13547087602444 / rate)
    q = 0.5003270373238773
    a0 = 1 + k / q + k * k
    return biquad(y, 1.0, -2.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)


def loudness(x, rate):
    """Integrated loudness (LUFS) of mono samples: K-weighted mean square over 400 ms blocks
    every 100 ms, gated at -70 LUFS and then 10 LU under the mean of the blocks left. Samples
    shorter than one block are measured as one block padded with silence. -inf for silence."""
    block = int(round(0.4 * rate))
    step = int(round(0.1 * rate))
    y = k_weighted(list(x) + [0.0] * max(0, block - len(x)), rate)
    sq = [0.0]
    for v in y:
        sq.append(sq[-1] + v * v)
    z = [(sq[i + block] - sq[i]) / block for i in range(0, len(y) - block + 1, step)]

    def lufs(power):
        return -0.691 + 10 * math.log10(power) if power > 0 else float("-inf")

    z = [p for p in z if lufs(p) > -70.0]
    if not z:
        return float("-inf")
    gate = lufs(sum(z) / len(z)) - 10.0
    z = [p for p in z if lufs(p) > gate]
    return lufs(sum(z) / len(z))


def dbfs(v):
    return 20 * math.log10(v) if v > 0 else float("-inf")


def edge(x, rate):
    """The first sample of a clip, or if silence longer than 1 ms is padded before it, the first
    sample after that silence: a step there clicks as much as at the file's start."""
    run = next((i for i, v in enumerate(x) if abs(v) >= SILENT), len(x))
    return x[run] if 0.001 * rate < run < len(x) else x[0]


def check_mix(root, fault, report=False):
    """The mix of the clips and the music; returns the number of files measured."""
    clips = {}
    for name in SOUNDS:
        rel = "sounds/%s.wav" % name
        try:
            rate, x = wav_samples(os.path.join(root, rel))
        except (OSError, ValueError):
            continue  # already reported
        if not x:
            continue
        clips[name] = (loudness(x, rate), max(abs(v) for v in x), abs(edge(x, rate)),
                       abs(edge(x[::-1], rate)))
        _, _, first, last = clips[name]
        if dbfs(max(first, last)) > MIX_EDGE_DBFS:
            fault(rel, "starts at %.1f dBFS and ends at %.1f dBFS; a clip starts and ends within "
                  "%.0f dBFS of silence, or it clicks" % (dbfs(first), dbfs(last), MIX_EDGE_DBFS))
    music = {}
    for name in MUSIC:
        rel = "music/%s.ogg" % name
        try:
            rate = ogg_info(os.path.join(root, rel))[0]
            x = decoded_samples(os.path.join(root, rel), rate)
        except OSError:
            continue  # already reported
        except ValueError as e:
            fault(rel, str(e))
            continue
        music[name] = (loudness(x, rate), max(abs(v) for v in x))
    if report:
        for name, (lu, peak, first, last) in sorted(clips.items(), key=lambda kv: kv[1][0]):
            print("mix: %-16s %6.1f LUFS  peak %6.1f dBFS  edges %6.1f %6.1f dBFS"
                  % (name, lu, dbfs(peak), dbfs(first), dbfs(last)))
        for name, (lu, peak) in music.items():
            print("mix: %-16s %6.1f LUFS  peak %6.1f dBFS" % ("music/" + name, lu, dbfs(peak)))
    if not clips:
        return len(music)
    median = statistics.median(lu for lu, _, _, _ in clips.values())
    loud = max(clips, key=lambda n: clips[n][0])
    quiet = min(clips, key=lambda n: clips[n][0])
    spread = clips[loud][0] - clips[quiet][0]
    if report:
        print("mix: clips median %.1f LUFS, spread %.1f LU (%s to %s)"
              % (median, spread, quiet, loud))
    if spread > MIX_SPREAD_LU:
        fault("sounds", "the clips' loudness spreads over %.1f LU (%s %.1f LUFS to %s %.1f LUFS), "
              "more than %.0f LU" % (spread, quiet, clips[quiet][0], loud, clips[loud][0],
                                     MIX_SPREAD_LU))
    highest = max(clips, key=lambda n: clips[n][1])
    for name, (lu, peak) in music.items():
        rel = "music/%s.ogg" % name
        margin = median - lu
        summed = dbfs(peak + clips[highest][1])
        if report:
            print("mix: music/%s %.1f LU under the clips' median; with %s at most %.1f dBFS"
                  % (name, margin, highest, summed))
        lo, hi = MIX_MUSIC_MARGIN_LU
        if not lo <= margin <= hi:
            fault(rel, "%.1f LUFS, %.1f LU under the clips' median of %.1f LUFS; expected "
                  "%.0f..%.0f LU" % (lu, margin, median, lo, hi))
        if summed > MIX_SUM_PEAK_DBFS:
            fault(rel, "peak %.1f dBFS with %s's peak %.1f dBFS sums to %.1f dBFS, over %.1f dBFS"
                  % (dbfs(peak), highest, dbfs(clips[highest][1]), summed,
                     MIX_SUM_PEAK_DBFS))
    return len(clips) + len(music)


def check(root, mix=True, mix_report=False):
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

    if mix:
        measured = check_mix(root, fault, mix_report)
        print("check_assets: the mix measured on %d sounds" % measured)

    for line in faults:
        print("check_assets: " + line)
    print("check_assets: %d assets fine, %d faults" % (ok, len(faults)))
    return 1 if faults else 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = sys.argv[1:]
    mix = "--no-mix" not in args
    report = "--mix-report" in args
    args = [a for a in args if a not in ("--no-mix", "--mix-report")]
    if len(args) > 1 or any(a.startswith("-") for a in args):
        sys.exit(__doc__.strip().splitlines()[-2])
    root = args[0] if args else os.path.join(here, "..", "assets")
    sys.exit(check(os.path.abspath(root), mix, report))


if __name__ == "__main__":
    main()
