#!/usr/bin/env python3
"""The sound-mix part of tools/check_assets.py: its BS.1770 loudness against the standard's
reference tone and gates, and the mix faults on small made-up asset folders."""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_assets  # noqa: E402

RATE = 22050


def tone(seconds, amplitude, rate=RATE, freq=1000.0):
    return [amplitude * math.sin(2 * math.pi * freq * i / rate) for i in range(int(seconds * rate))]


def faded(x, ms=5):
    n = int(RATE * ms / 1000)
    return [v * min(1.0, i / n, (len(x) - 1 - i) / n) for i, v in enumerate(x)]


def write_wav(path, x, rate=RATE):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", max(-32768, min(32767, round(v * 32767))))
                               for v in x))


def db(x):
    return 10 ** (x / 20)


class Loudness(unittest.TestCase):
    def test_reference_tone_at_each_rate(self):
        # A full-scale 1 kHz sine reads -3.01 LUFS on one channel; 20 dB down reads 20 LU less.
        for rate in (22050, 44100, 48000):
            for amplitude, want in ((1.0, -3.01), (0.1, -23.01)):
                with self.subTest(rate=rate, amplitude=amplitude):
                    got = check_assets.loudness(tone(2.0, amplitude, rate), rate)
                    self.assertAlmostEqual(got, want, delta=0.05)

    def test_gates(self):
        loud = tone(2.0, 0.5)
        alone = check_assets.loudness(loud, RATE)
        # Past the tone's end the 17 full blocks are joined by three that hold 3/4, 1/2 and 1/4
        # of it; the blocks after those are gated out.
        edge = alone + 10 * math.log10((17 + 1.5) / 20)
        cases = [
            ("silence after it", loud + [0.0] * RATE * 10, edge),
            ("a part 30 dB down", loud + tone(6.0, 0.5 * db(-30)), edge),
            # 10 dB down passes the relative gate: the mean of both powers, 2 s and 2 s.
            ("a part 6 dB down", loud + tone(2.0, 0.25),
             alone + 10 * math.log10((1 + 0.25) / 2)),
        ]
        for name, x, want in cases:
            with self.subTest(name):
                self.assertAlmostEqual(check_assets.loudness(x, RATE), want, delta=0.02)
        self.assertEqual(check_assets.loudness([0.0] * RATE, RATE), float("-inf"))

    def test_a_clip_shorter_than_a_block_is_padded(self):
        sustained = check_assets.loudness(tone(1.0, 0.5), RATE)
        short = check_assets.loudness(tone(0.1, 0.5), RATE)
        self.assertAlmostEqual(short, sustained + 10 * math.log10(0.1 / 0.4), delta=0.2)


class Mix(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="check_assets_test_")
        os.makedirs(os.path.join(self.root, "sounds"))
        os.makedirs(os.path.join(self.root, "music"))

    def tearDown(self):
        shutil.rmtree(self.root)

    def clip(self, name, x):
        write_wav(os.path.join(self.root, "sounds", name + ".wav"), x)

    def music(self, name, x):
        wav = os.path.join(self.root, name + ".wav")
        write_wav(wav, x, 44100)
        subprocess.run(["sox", wav, os.path.join(self.root, "music", name + ".ogg")], check=True)

    def faults(self):
        found = []
        check_assets.check_mix(self.root, lambda rel, why: found.append("%s: %s" % (rel, why)))
        return found

    def test_clicks_at_the_ends(self):
        level = 0.3
        cases = [
            ("faded in and out", faded(tone(0.3, level)), None),
            ("starts on a step", faded(tone(0.3, level))[RATE // 100:], "starts at"),
            ("cut, then padded with silence", faded(tone(0.3, level))[:-RATE // 100]
             + [0.0] * (RATE // 20), "ends at"),
            ("silence, then a step", [0.0] * (RATE // 20) + faded(tone(0.3, level))[RATE // 100:],
             "starts at"),
        ]
        for name, x, want in cases:
            with self.subTest(name):
                self.clip("click1", x)
                found = [f for f in self.faults() if f.startswith("sounds/click1.wav")]
                if want is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn(want, found[0])

    def test_spread_of_the_clips(self):
        self.clip("click1", faded(tone(0.5, 0.3)))
        self.clip("click2", faded(tone(0.5, 0.3 * db(-5))))
        self.assertEqual(self.faults(), [])
        self.clip("click3", faded(tone(0.5, 0.3 * db(-7))))
        found = self.faults()
        self.assertEqual(len(found), 1, found)
        self.assertIn("click3", found[0])
        self.assertIn("spreads over 7.0 LU", found[0])

    @unittest.skipIf(shutil.which("sox") is None, "sox decodes the music")
    def test_music_under_the_clips(self):
        self.clip("win", faded(tone(0.5, 0.5)))  # peak -6 dBFS, -9 LUFS
        cases = [
            ("8 LU under", 0.5 * db(-8), []),
            ("as loud as the clips", 0.5, ["LU under the clips' median", "sums to"]),
            ("14 LU under", 0.5 * db(-14), ["LU under the clips' median"]),
        ]
        for name, amplitude, want in cases:
            with self.subTest(name):
                self.music("bg_1", faded(tone(2.0, amplitude, 44100, 440.0)))
                found = [f for f in self.faults() if f.startswith("music/bg_1.ogg")]
                self.assertEqual(len(found), len(want), found)
                for f, w in zip(found, want):
                    self.assertIn(w, f)

    @unittest.skipIf(shutil.which("sox") is None, "sox decodes the music")
    def test_summed_peak_over_full_scale(self):
        # Music well under the clips in loudness but with peaks (a click train) that, on top
        # of the clip's peak, pass full scale.
        self.clip("win", faded(tone(0.5, 0.7)))
        x = [0.0] * 88200
        for i in range(0, len(x), 4410):
            x[i] = 0.45
        self.music("bg_1", x)
        found = [f for f in self.faults() if f.startswith("music/bg_1.ogg")]
        self.assertTrue(any("sums to" in f for f in found), found)


if __name__ == "__main__":
    unittest.main()
