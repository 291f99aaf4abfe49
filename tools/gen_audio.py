#!/usr/bin/python3
"""Generates the game's sounds, voice lines and background music.

Sound effects are synthesised with sox (`synth` tones, sweeps and noise, shaped with fades and
filters, layered with `-m`), the voice lines are spoken by espeak-ng, and the two music tracks
are sequenced here note by note and rendered with sox. Every sox call runs with -R, so the
output is the same on each run.

    /usr/bin/python3 tools/gen_audio.py [--out assets] [--only sounds|voices|music]

Effects and voices: assets/sounds/<name>.wav (22050 Hz, mono, 16 bit).
Music: assets/music/bg_1.ogg, bg_2.ogg (44100 Hz, mono, Ogg Vorbis), loop-clean.

The mix: every effect and voice line is set to one loudness (BS.1770, measured by
check_assets.loudness), or lower where its peak would pass PEAK_DBFS; each starts with a short
fade-in and ends in a fade-out. The music sits MUSIC_UNDER_LU under the effects, so that an
effect's peak and the music's peak together stay under full scale (both play at volume 1).
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep tools/ free of __pycache__
sys.path.insert(0, HERE)

import check_assets  # noqa: E402

SFX_RATE = 22050
MUSIC_RATE = 44100

SFX_LUFS = -20.0  # every effect and voice line
PEAK_DBFS = -3.0  # an effect quieter than SFX_LUFS rather than peaking above this
MUSIC_UNDER_LU = 8.0  # the music under the effects
FADE_IN = 0.002  # seconds; a quarter-sine, so the first sample is silence
FADE_OUT = 0.005


def run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        sys.exit("gen_audio: command failed: %s\n%s" % (" ".join(cmd), r.stderr))
    return r.stdout


def sox(*args):
    return run(["sox", "-R", "-V1"] + [str(a) for a in args])


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def m(name):
    """MIDI number of a note name such as "C5", "F#4", "Bb3"."""
    n = NOTE[name[0]]
    i = 1
    while name[i] in "#b":
        n += 1 if name[i] == "#" else -1
        i += 1
    return n + 12 * (int(name[i:]) + 1)


# --------------------------------------------------------------------------------------------
# Sound effects


class Sfx:
    """Builds one effect from parts: each part is a sox `synth` (plus effects) started at a
    time offset (seconds); the parts are summed, then `post` effects run and `level` sets the
    loudness."""

    def __init__(self, tmp, rate=SFX_RATE):
        self.tmp = tmp
        self.rate = rate
        self.parts = []

    def add(self, start, *synth_and_effects, gain=0.0):
        path = os.path.join(self.tmp, "part%d.wav" % len(self.parts))
        sox("-n", "-r", self.rate, "-c", 1, "-b", 16, path, *synth_and_effects,
            "gain", gain, "pad", start, "0")
        self.parts.append(path)
        return self

    def add_file(self, start, src, *effects, gain=0.0):
        path = os.path.join(self.tmp, "part%d.wav" % len(self.parts))
        sox(src, "-r", self.rate, "-c", 1, "-b", 16, path, *effects, "gain", gain, "pad", start, "0")
        self.parts.append(path)
        return self

    def write(self, out, post=()):
        if len(self.parts) == 1:
            inputs = [self.parts[0]]
        else:
            inputs = ["-m"]
            for p in self.parts:
                inputs += ["-v", "1", p]
        mixed = os.path.join(self.tmp, "mixed.wav")
        sox(*inputs, "-r", self.rate, "-c", 1, "-b", 16, mixed, *post, "gain", "-n", -1)
        level(mixed, out, FADE_IN, FADE_OUT)
        for p in self.parts + [mixed]:
            os.remove(p)
        self.parts = []


def level(src, out, fade_in, fade_out):
    """Writes `src` to `out` faded in and out, at SFX_LUFS or under PEAK_DBFS."""
    os.makedirs(os.path.dirname(out), exist_ok=True)
    faded = out + ".faded.wav"
    sox(src, "-r", SFX_RATE, "-c", 1, "-b", 16, faded, "fade", "q", fade_in,
        "reverse", "fade", "t", fade_out, "reverse")
    rate, x = check_assets.wav_samples(faded)
    gain = min(SFX_LUFS - check_assets.loudness(x, rate),
               PEAK_DBFS - check_assets.dbfs(max(abs(v) for v in x)))
    sox(faded, out, "gain", "%.2f" % gain)
    os.remove(faded)


def ping(freq, dur, decay="l"):
    """A struck tone: instant attack, decay over the whole length."""
    # A quarter-sine fade-in of 6 ms (a logarithmic one is a step, heard as a click), then the
    # decay as a fade-out with no fade-in.
    return ["synth", dur, "sine", freq, "synth", dur, "sine", "mix", freq * 2.01,
            "fade", "q", 0.006, "fade", decay, 0, dur, dur - 0.006]


def pluck(freq, dur):
    return ["synth", dur, "pluck", freq, "fade", "l", 0.001, dur, dur * 0.6]


def sweep(kind, f0, f1, dur, fade_in=0.003):
    return ["synth", dur, kind, "%g:%g" % (f0, f1), "fade", "q", fade_in, dur, dur * 0.7]


def noise_sweep(sfx, start, dur, centres, gain=0.0):
    """A whoosh: overlapping grains of band-passed pink noise whose centre frequency (hertz)
    walks through `centres`, under one swell-in/swell-out envelope."""
    n = len(centres)
    grain = dur * 2 / (n + 1)
    for i, f in enumerate(centres):
        t0 = start + i * grain / 2
        # Louder in the middle of the sweep than at its ends.
        level = -9 * abs(i - (n - 1) / 2) / max(1, (n - 1) / 2)
        sfx.add(t0, "synth", grain, "pinknoise", "sinc", "%d-%d" % (f * 0.6, f * 1.6),
                "fade", "q", grain / 2, grain, grain / 2, gain=gain + level)
    return sfx


def make_sounds(out, tmp):
    d = os.path.join(out, "sounds")
    os.makedirs(d, exist_ok=True)
    S = lambda: Sfx(tmp)  # noqa: E731
    p = lambda name: os.path.join(d, name + ".wav")  # noqa: E731

    # Button clicks: short pops. click2 is the one every button plays.
    S().add(0, *sweep("sine", 1500, 900, 0.04)).write(p("click1"))
    S().add(0, *sweep("sine", 1100, 520, 0.06)).add(0, "synth", 0.012, "noise", "highpass", 3000,
                                                    "fade", "l", 0, 0.012, 0.01, gain=-14) \
        .write(p("click2"))
    S().add(0, *pluck(660, 0.09)).add(0, *sweep("sine", 900, 400, 0.05), gain=-4) \
        .write(p("click3"))

    # A tile is touched: a soft wooden knock.
    S().add(0, *pluck(523.25, 0.12)).add(0, *sweep("triangle", 900, 500, 0.05), gain=-6) \
        .write(p("block_click"), post=["lowpass", 5000])
    # A tile lands in the tray: a low thud with a light tap on top.
    S().add(0, *sweep("sine", 260, 120, 0.14)).add(0, *pluck(880, 0.08), gain=-8) \
        .write(p("blockMoveFinish"))
    # Coins: two bright metallic pings, the second higher ("ka-ching"), with a little sparkle.
    S().add(0, *ping(1975.5, 0.18)).add(0.07, *ping(2637.0, 0.45)) \
        .add(0.07, *ping(3951.1, 0.3), gain=-10) \
        .add(0, "synth", 0.05, "noise", "highpass", 6000, "fade", "l", 0, 0.05, 0.045, gain=-18) \
        .write(p("blockCash"))
    # Level won on the board: a rising sparkly arpeggio.
    s = S()
    for i, n in enumerate(["C5", "E5", "G5", "C6", "E6"]):
        s.add(0.07 * i, *ping(hz(m(n)), 0.5 if i == 4 else 0.3), gain=-2 if i == 4 else -4)
    s.add(0.28, *ping(hz(m("G6")), 0.6), gain=-10).write(p("blockClear"))
    # Three tiles cleared: a quick upward "pop" and a chime.
    S().add(0, *sweep("sine", 500, 1600, 0.12)).add(0.08, *ping(hz(m("E6")), 0.3), gain=-4) \
        .add(0.12, *ping(hz(m("B6")), 0.3), gain=-9).write(p("free_block"))
    # Lose popup: a sad descending "wah wah wah waaah" (filtered saw with vibrato on the last).
    s = S()
    t = 0
    for i, n in enumerate(["G4", "F#4", "F4", "E4"]):
        dur = 0.9 if i == 3 else 0.3
        fx = ["synth", dur, "sawtooth", hz(m(n)), "lowpass", 1200, "fade", "q", 0.02, dur, 0.1]
        if i == 3:
            fx = ["synth", dur, "sawtooth", hz(m(n)), "bend", "0.3,-40,0.6", "tremolo", 5, 40,
                  "lowpass", 1000, "fade", "q", 0.02, dur, 0.4]
        s.add(t, *fx)
        t += dur - 0.02 if i < 3 else dur
    s.write(p("game_over"))
    # Gold: a shower of coin pings.
    s = S()
    rnd = random.Random(7)
    for i in range(9):
        f = rnd.choice([1975.5, 2349.3, 2637.0, 3135.9, 3520.0])
        s.add(0.055 * i, *ping(f, 0.3), gain=-3 - rnd.random() * 4)
    s.write(p("gold"))
    # Hooray: a spoken cheer over a crowd-like noise swell.
    cheer = os.path.join(tmp, "cheer.wav")
    run(["espeak-ng", "-v", "en-us+f3", "-s", "150", "-p", "75", "-a", "180", "-w", cheer, "Hooray!"])
    S().add_file(0, cheer, "silence", 1, 0.01, "0.5%", "pitch", 200) \
        .add(0, "synth", 1.0, "pinknoise", "bandpass", 1500, "1.5q", "fade", "q", 0.3, 1.0, 0.5,
             gain=-16).write(p("horeo"))
    # No more moves: a falling two-tone buzzer.
    S().add(0, "synth", 0.28, "square", 330, "lowpass", 1800, "fade", "q", 0.01, 0.28, 0.05) \
        .add(0.3, "synth", 0.5, "square", "262:220", "lowpass", 1500, "fade", "q", 0.01, 0.5, 0.2) \
        .write(p("no_more_move"), post=["gain", "-6"])
    # Party popper: a sharp pop, a confetti rustle and a few sparkles.
    s = S().add(0, "synth", 0.04, "whitenoise", "lowpass", 3000, "fade", "l", 0, 0.04, 0.035) \
        .add(0, *sweep("sine", 180, 60, 0.08), gain=-2) \
        .add(0.03, "synth", 0.7, "pinknoise", "highpass", 4000, "tremolo", 23, 80,
             "fade", "q", 0.02, 0.7, 0.5, gain=-14)
    for i, n in enumerate(["E7", "B6", "G7", "C7"]):
        s.add(0.08 + 0.09 * i, *ping(hz(m(n)), 0.2), gain=-12)
    s.write(p("phaogiay"))
    # Popup opens: a bubbly "bloop".
    S().add(0, *sweep("sine", 380, 980, 0.13)).add(0.02, *sweep("triangle", 760, 1960, 0.09), gain=-12) \
        .write(p("sfx_popup"))
    # Whoosh: band-passed noise whose band rises and falls, swelling in and out.
    noise_sweep(S(), 0, 0.38, [500, 1400, 2600, 1800, 900]).write(p("sfx_wind"))
    # The board arrives: an upward whoosh landing on a soft major chord.
    s = noise_sweep(S(), 0, 0.36, [400, 900, 1800, 3200], gain=-8)
    for n in ["C5", "E5", "G5"]:
        s.add(0.3, *ping(hz(m(n)), 0.6), gain=-6)
    s.write(p("showBoard"))
    # Win fanfare: da-da-da-daaa on a brassy filtered saw.
    s = S()
    for t0, n, dur in [(0, "C5", 0.14), (0.15, "E5", 0.14), (0.3, "G5", 0.14), (0.45, "C6", 0.9)]:
        s.add(t0, "synth", dur, "sawtooth", hz(m(n)), "synth", dur, "square", "mix", hz(m(n)) * 1.003,
              "tremolo", 6, 15, "lowpass", 2500, "fade", "q", 0.01, dur, min(0.3, dur * 0.5))
        s.add(t0, *ping(hz(m(n)) * 2, dur + 0.1), gain=-12)
    s.write(p("win"))
    # Screen entrance / exit: short swishes, up and down.
    noise_sweep(S(), 0, 0.24, [700, 1500, 3000]).add(0.05, *sweep("sine", 600, 900, 0.12), gain=-16) \
        .write(p("showView"))
    noise_sweep(S(), 0, 0.24, [2600, 1300, 600]).add(0.05, *sweep("sine", 800, 500, 0.12), gain=-16) \
        .write(p("hideView"))
    # A star pops in: a bright rising "ding".
    S().add(0, *sweep("sine", 900, 1760, 0.06)).add(0.04, *ping(1760, 0.35)) \
        .add(0.04, *ping(2637, 0.25), gain=-9).write(p("winstarPop"))
    # Notification: a soft two-note ding-dong.
    S().add(0, *ping(hz(m("E6")), 0.35)).add(0.16, *ping(hz(m("C6")), 0.5)) \
        .write(p("notification"), post=["lowpass", 6000])
    # Reward: a fast magical arpeggio with shimmer.
    s = S()
    for i, n in enumerate(["C6", "E6", "G6", "C7", "E7", "G7"]):
        s.add(0.05 * i, *ping(hz(m(n)), 0.45), gain=-3 - i * 0.6)
    s.add(0, "synth", 0.8, "pinknoise", "highpass", 7000, "tremolo", 17, 90,
          "fade", "q", 0.1, 0.8, 0.5, gain=-20)
    s.write(p("reward"))
    # Wheel tick: one tiny click; played again and again while the wheel turns.
    S().add(0, "synth", 0.025, "square", 2400, "fade", "l", 0, 0.025, 0.022) \
        .add(0, *sweep("sine", 1800, 900, 0.02), gain=-6) \
        .write(p("spin"), post=["highpass", 500])


# --------------------------------------------------------------------------------------------
# Voices

VOICES = [
    ("voice_1", "Great!", "en-us+f3", 65),
    ("voice_2", "Awesome!", "en-us+m3", 60),
    ("voice_3", "Careful!", "en-us+f2", 50),
    ("voice_4", "Watch out!", "en-us+m2", 45),
    ("voice_5", "Almost full!", "en-us+f4", 50),
]


def make_voices(out, tmp):
    d = os.path.join(out, "sounds")
    os.makedirs(d, exist_ok=True)
    for name, text, voice, pitch in VOICES:
        raw = os.path.join(tmp, name + "_raw.wav")
        run(["espeak-ng", "-v", voice, "-s", "155", "-p", str(pitch), "-a", "180", "-w", raw, text])
        # Trim the silence espeak leaves at both ends, brighten a little, add a tiny room and
        # let its tail die out (to -60 dB) before the file ends.
        room = os.path.join(tmp, name + "_room.wav")
        sox(raw, "-r", SFX_RATE, "-c", 1, "-b", 16, room,
            "silence", 1, 0.01, "0.5%", "reverse", "silence", 1, 0.01, "0.5%", "reverse",
            "treble", 3, "pad", 0, 0.6, "reverb", 15, 50, 40, "gain", "-n", -1,
            "reverse", "silence", 1, 0.005, "0.1%", "reverse")
        level(room, os.path.join(d, name + ".wav"), 0.004, 0.06)


# --------------------------------------------------------------------------------------------
# Music
#
# A track is a list of bars; each bar has a chord (root MIDI note and chord tones) and a melody
# (notes with lengths in eighths). Four layers are rendered, each by concatenating one file per
# eighth-note slot (or per held note), so every layer has exactly the track's length:
#   melody (plucked, with a soft sine double), chords (quiet triangle pad), bass (root and
#   fifth), drums (kick, snare, hats).
# A short reverb's tail past the end is folded back onto the start, so the loop is seamless.


class Track:
    def __init__(self, name, bpm, progression, seed, scale_root):
        self.name = name
        self.bpm = bpm
        self.eighth = 30.0 / bpm  # seconds per eighth note
        self.progression = progression
        self.rnd = random.Random(seed)
        self.scale_root = scale_root


MAJOR = [0, 2, 4, 5, 7, 9, 11]


def chord_tones(root, minor=False):
    return [root, root + (3 if minor else 4), root + 7]


RHYTHMS = [
    [2, 2, 2, 2],
    [1, 1, 2, 2, 2],
    [2, 1, 1, 2, 2],
    [3, 1, 2, 2],
    [2, 2, 1, 1, 2],
    [1, 1, 1, 1, 2, 2],
]


def compose(track, bars_per_phrase=8, phrases="AABA"):
    """Melody per bar: chord tones on strong beats, scale steps between, phrases repeat so the
    tune is recognisable; the last bar of each phrase holds a chord tone."""
    rnd = track.rnd
    scale = sorted({track.scale_root + o + 12 * k for o in MAJOR for k in (0, 1, 2)})
    lo, hi = track.scale_root + 12, track.scale_root + 24 + 7  # melody range

    def phrase():
        bars = []
        prev = track.scale_root + 16
        for b in range(bars_per_phrase):
            root, minor = track.progression[b % len(track.progression)]
            tones = [t + 12 * k for t in chord_tones(root, minor) for k in (1, 2, 3)]
            tones = [t for t in tones if lo <= t <= hi]
            rhythm = [4, 4] if b == bars_per_phrase - 1 else rnd.choice(RHYTHMS)
            notes = []
            pos = 0
            for i, length in enumerate(rhythm):
                strong = pos % 4 == 0
                if strong or rnd.random() < 0.4:
                    n = min(tones, key=lambda t: abs(t - prev) + rnd.random() * 3)
                else:
                    cands = [s for s in scale if lo <= s <= hi and 0 < abs(s - prev) <= 2]
                    n = rnd.choice(cands) if cands else prev
                if rnd.random() < 0.08 and not strong:
                    n = None  # a rest
                notes.append((n, length))
                if n is not None:
                    prev = n
                pos += length
            bars.append(notes)
        return bars

    parts = {}
    song = []
    for tag in phrases:
        if tag not in parts:
            parts[tag] = phrase()
        song += parts[tag]
    return song


def render_track(track, out_path, tmp):
    rate = MUSIC_RATE
    e = track.eighth
    cache = {}

    def note(kind, midi, slots):
        key = (kind, midi, slots)
        if key in cache:
            return cache[key]
        dur = e * slots
        path = os.path.join(tmp, "%s_%s_%d.wav" % (kind, midi, slots))
        base = ["-n", "-r", rate, "-c", 1, "-b", 16, path]
        if kind == "rest":
            sox(*base, "trim", 0, dur)
        elif kind == "mel":
            f = hz(midi)
            sox(*base, "synth", dur, "pluck", f, "synth", dur, "sine", "mix", f,
                "fade", "h", 0.004, dur, dur * 0.55, "lowpass", 6000, "gain", -6)
        elif kind == "pad":
            # Three chord tones in one file: one synth channel per tone, then mixed down.
            tones = midi
            sox("-n", "-r", rate, "-c", 3, "-b", 16, path + ".3.wav", "synth", dur,
                *sum((["triangle", hz(t)] for t in tones), []),
                "fade", "q", 0.05, dur, 0.12)
            sox(path + ".3.wav", path, "remix", "1,2,3", "lowpass", 2500, "gain", -16)
        elif kind == "bass":
            f = hz(midi)
            sox(*base, "synth", dur, "triangle", f, "synth", dur, "sine", "mix", f * 2,
                "fade", "l", 0.005, dur, dur * 0.4, "gain", -5)
        elif kind == "drum":
            # midi is a tuple of hits in this slot: "k" kick, "s" snare, "h" hat.
            hits = midi
            parts = []
            for h in hits:
                hp = path + "." + h + ".wav"
                if h == "k":
                    sox("-n", "-r", rate, "-c", 1, "-b", 16, hp, "synth", dur, "sine", "150:45",
                        "fade", "l", 0, dur, dur * 0.8, "gain", -2)
                elif h == "s":
                    sox("-n", "-r", rate, "-c", 1, "-b", 16, hp, "synth", dur, "pinknoise",
                        "synth", dur, "sine", "mix", 190, "highpass", 900,
                        "fade", "l", 0, dur, dur * 0.85, "gain", -12)
                else:
                    sox("-n", "-r", rate, "-c", 1, "-b", 16, hp, "synth", dur, "whitenoise",
                        "highpass", 7500, "fade", "l", 0, min(dur, 0.07), 0.065, "pad", 0,
                        max(0.0, dur - 0.07), "trim", 0, dur, "gain", -22)
                parts.append(hp)
            if len(parts) == 1:
                shutil.copy(parts[0], path)
            else:
                sox("-m", *sum((["-v", "1", q] for q in parts), []), path)
        cache[key] = path
        return path

    melody = compose(track)
    bars = len(melody)
    layers = {"mel": [], "pad": [], "bass": [], "drum": []}
    for b in range(bars):
        root, minor = track.progression[b % len(track.progression)]
        for n, length in melody[b]:
            layers["mel"].append(note("rest", 0, length) if n is None else note("mel", n, length))
        layers["pad"].append(note("pad", tuple(t + 12 for t in chord_tones(root, minor)), 8))
        for slot, off in zip((3, 1, 2, 2), (0, 7, 12, 7)):
            layers["bass"].append(note("bass", root - 12 + off, slot))
        for i in range(8):
            hits = ["h"]
            if i in (0, 5) or (i == 3 and b % 4 == 3):
                hits.append("k")
            if i in (2, 6):
                hits.append("s")
            layers["drum"].append(note("drum", tuple(sorted(hits)), 1))

    stems = []
    for name, files in layers.items():
        stem = os.path.join(tmp, "%s_stem_%s.wav" % (track.name, name))
        sox(*files, stem)
        stems.append(stem)
    length = bars * 8 * e
    mixed = os.path.join(tmp, track.name + "_mix.wav")
    tail = 1.0
    sox("-m", *sum((["-v", "1", st] for st in stems), []), mixed, "pad", 0, tail,
        "reverb", 30, 50, 60, "gain", "-n", -2)
    # Fold the reverb tail (everything after `length`) back onto the start.
    body = os.path.join(tmp, track.name + "_body.wav")
    rest = os.path.join(tmp, track.name + "_tail.wav")
    sox(mixed, body, "trim", 0, length)
    sox(mixed, rest, "trim", length, "pad", 0, length - tail)
    looped = os.path.join(tmp, track.name + "_loop.wav")
    sox("-m", "-v", 1, body, "-v", 1, rest, looped, "trim", 0, length, "gain", "-n", -1.5)
    # Under the effects: MUSIC_UNDER_LU quieter, and never so loud that an effect's peak on top
    # of the music's could pass full scale (with room for the encoder's ripple).
    rate, x = check_assets.wav_samples(looped)
    peak = check_assets.dbfs(max(abs(v) for v in x))
    room = check_assets.dbfs(10 ** (-0.3 / 20) - 10 ** (PEAK_DBFS / 20))
    gain = min(SFX_LUFS - MUSIC_UNDER_LU - check_assets.loudness(x, rate), room - peak)
    os.makedirs(os.path.dirname(out_path), exist_ok=True)
    sox(looped, "-C", 3, out_path, "gain", "%.2f" % gain)
    return length


def make_music(out, tmp):
    # bg_1: C major, I-V-vi-IV, 120 BPM, 32 bars (64 s).
    t1 = Track("bg_1", 120, [(m("C3"), False), (m("G3") - 12, False), (m("A3") - 12, True),
                             (m("F3") - 12, False)], seed=11, scale_root=m("C4"))
    # bg_2: F major, I-vi-ii-V, 100 BPM, 32 bars (76.8 s).
    t2 = Track("bg_2", 100, [(m("F3") - 12, False), (m("D3") - 12, True), (m("G3") - 12, True),
                             (m("C3"), False)], seed=23, scale_root=m("F4") - 12)
    for t in (t1, t2):
        d = os.path.join(tmp, t.name)
        os.makedirs(d, exist_ok=True)
        render_track(t, os.path.join(out, "music", t.name + ".ogg"), d)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(HERE, "..", "assets"))
    ap.add_argument("--only", choices=["sounds", "voices", "music"])
    args = ap.parse_args()
    for tool in ("sox", "espeak-ng"):
        if shutil.which(tool) is None:
            sys.exit("gen_audio: %s is missing; run scripts/install-asset-tools.sh" % tool)
    out = os.path.abspath(args.out)
    with tempfile.TemporaryDirectory(prefix="gen_audio_") as tmp:
        if args.only in (None, "sounds"):
            make_sounds(out, tmp)
        if args.only in (None, "voices"):
            make_voices(out, tmp)
        if args.only in (None, "music"):
            make_music(out, tmp)
    print("gen_audio: done")


if __name__ == "__main__":
    main()
