#!/usr/bin/python3
"""Draws the measured difficulty curve (docs/levels/difficulty.csv) as a PNG with PIL.

Top panel: win rate without helpers per level (dots), its target band (grey), and the rate with
a player's helpers (green). Bottom panel: cells per level (bars) and kinds (line).

Usage: /usr/bin/python3 tools/levelgen/plot_difficulty.py [CSV] [PNG]
"""
import csv
import os
import sys

from PIL import Image, ImageDraw, ImageFont

W, H = 1800, 1100
LEFT, RIGHT = 110, 40
TOP_PANEL = (70, 650)      # y range of the win-rate panel
BOTTOM_PANEL = (740, 1030)  # y range of the size panel
FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def font(size):
    try:
        return ImageFont.truetype(FONT_PATH, size)
    except OSError:
        return ImageFont.load_default()


def read(path):
    with open(path, newline="", encoding="utf-8") as f:
        return [r for r in csv.DictReader(f)]


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.join(here, "..", "..")
    src = argv[1] if len(argv) > 1 else os.path.join(root, "docs", "levels", "difficulty.csv")
    dst = argv[2] if len(argv) > 2 else os.path.join(root, "docs", "levels", "difficulty.png")
    rows = read(src)
    if not rows:
        print("plot_difficulty: %s has no rows" % src, file=sys.stderr)
        return 1
    levels = [int(r["level"]) for r in rows]
    last = max(levels)

    img = Image.new("RGB", (W, H), "white")
    d = ImageDraw.Draw(img)
    small, label = font(20), font(26)

    def x_of(level):
        return LEFT + (level - 1) / max(1, last - 1) * (W - LEFT - RIGHT)

    def y_rate(v, panel=TOP_PANEL):
        return panel[1] - v * (panel[1] - panel[0])

    # Frame, grid and axis labels of the rate panel.
    for v in [i / 10 for i in range(11)]:
        y = y_rate(v)
        d.line([(LEFT, y), (W - RIGHT, y)], fill=(225, 225, 225))
        d.text((LEFT - 60, y - 11), "%d%%" % round(v * 100), font=small, fill="black")
    for lv in range(0, last + 1, 100):
        x = x_of(max(1, lv))
        d.line([(x, TOP_PANEL[0]), (x, BOTTOM_PANEL[1])], fill=(235, 235, 235))
        d.text((x - 18, BOTTOM_PANEL[1] + 10), str(max(1, lv)), font=small, fill="black")
    d.text((LEFT, 20), "Win rate per level: without helpers (blue), with a player's helpers "
           "(green), target band (grey)", font=label, fill="black")

    # Target band.
    for r in rows:
        if r["look"] == "hand-made" and int(r["level"]) > 10:
            continue  # measured only: no target of their own
        x = x_of(int(r["level"]))
        lo, hi = float(r["target_low"]), float(r["target_high"])
        d.line([(x, y_rate(hi)), (x, y_rate(lo))], fill=(205, 205, 205), width=2)
    # With helpers, then without.
    for key, colour in (("win_with_helpers", (40, 160, 70)), ("win_no_helpers", (30, 90, 200))):
        for r in rows:
            x, y = x_of(int(r["level"])), y_rate(float(r[key]))
            d.ellipse([x - 2.5, y - 2.5, x + 2.5, y + 2.5], fill=colour)

    # Size panel: cells as bars, kinds as dots on their own scale.
    max_cells = 300
    d.text((LEFT, BOTTOM_PANEL[0] - 40), "Cells per level (bars, 0-300) and kinds (orange, 0-20)",
           font=label, fill="black")
    for v in range(0, max_cells + 1, 50):
        y = BOTTOM_PANEL[1] - v / max_cells * (BOTTOM_PANEL[1] - BOTTOM_PANEL[0])
        d.line([(LEFT, y), (W - RIGHT, y)], fill=(230, 230, 230))
        d.text((LEFT - 60, y - 11), str(v), font=small, fill="black")
    for r in rows:
        x = x_of(int(r["level"]))
        y = BOTTOM_PANEL[1] - int(r["cells"]) / max_cells * (BOTTOM_PANEL[1] - BOTTOM_PANEL[0])
        d.line([(x, BOTTOM_PANEL[1]), (x, y)], fill=(150, 170, 200), width=1)
    for r in rows:
        x = x_of(int(r["level"]))
        y = BOTTOM_PANEL[1] - int(r["kinds"]) / 20 * (BOTTOM_PANEL[1] - BOTTOM_PANEL[0])
        d.ellipse([x - 2, y - 2, x + 2, y + 2], fill=(235, 130, 30))
    d.text((W // 2 - 30, H - 35), "level", font=label, fill="black")

    img.save(dst, optimize=True)
    print("plot_difficulty: wrote %s (%d levels)" % (dst, len(rows)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
