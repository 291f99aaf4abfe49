#!/usr/bin/env python3
"""Checks the level files in assets/NewLevel (or the folder given) for designers.

Every file: it parses; "kinds" lists 4 to 20 distinct kinds 1..20; it has 2 to 10 floors, none
empty; each floor's rows have one length and hold only '#' and '.'; the count of cells is a
multiple of three (18 to 300 from level 31 on, after the hand-made ones); and every tile lies in
the play screen's board area at the board's scale and position: inside the 9:16 camera's view
(x -6.21..6.21 world units), under the top bar (y 7.19) and above the tray strip (centred at
y -6.8, 0.75 x scale high above its centre). Level 1: exactly two floors, and floor 1 leaves the
cells (0, 0), (-1, 0), (-2, 0) free for the guided triple.

Usage: tools/check_levels.py [FOLDER]   (exit status 1 when a file has a fault)
"""
import json
import os
import re
import sys

TILE = 1.2  # world units per cell
HALF = TILE / 2
VIEW_HALF_WIDTH = 11.04 * 9 / 16  # camera half height times the aspect
TOP_BAR = 11.04 - 335 * 22.08 / 1920  # the top bar's lowest button, 335 canvas units down
TRAY_Y, TRAY_HALF_HEIGHT = -6.8, 0.75
HAND_MADE = 30
GUIDE_CELLS = [(0, 0), (-1, 0), (-2, 0)]


def cells_of(floor):
    """(x, y) of every '#' of a floor; rows are drawn top first."""
    ox, oy = floor.get("origin", [0, 0])
    rows = floor["rows"]
    out = []
    for t, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch == "#":
                out.append((ox + c, oy + (len(rows) - 1 - t)))
    return out


def check(path, number):
    faults = []
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError) as e:
        return ["does not parse: %s" % e]
    if not isinstance(doc, dict):
        return ["the document is not an object"]
    kinds = doc.get("kinds")
    if not isinstance(kinds, list) or not kinds:
        faults.append('"kinds" is missing or empty')
    else:
        for k in kinds:
            if not isinstance(k, int) or isinstance(k, bool) or not 1 <= k <= 20:
                faults.append("kind %r is outside 1..20" % (k,))
        if not 4 <= len(kinds) <= 20:
            faults.append("%d kinds (4 to 20)" % len(kinds))
        if len(set(map(repr, kinds))) != len(kinds):
            faults.append("a kind is listed twice")
    floors = doc.get("floors")
    if not isinstance(floors, list) or not floors:
        return faults + ["the level has no floors"]
    total = 0
    for i, fl in enumerate(floors):
        rows = fl.get("rows") if isinstance(fl, dict) else None
        if not isinstance(rows, list) or not all(isinstance(r, str) for r in rows):
            faults.append("floor %d has no rows of text" % i)
            continue
        if len({len(r) for r in rows}) > 1:
            faults.append("floor %d has rows of unequal length" % i)
        if any(set(r) - set("#.") for r in rows):
            faults.append("floor %d has characters other than '#' and '.'" % i)
        cells = sum(r.count("#") for r in rows)
        if cells == 0:
            faults.append("floor %d is empty" % i)
        total += cells
    if faults:
        return faults
    if total % 3:
        faults.append("%d cells is not a multiple of three" % total)
    if not 2 <= len(floors) <= 10:
        faults.append("%d floors (2 to 10)" % len(floors))
    if number is not None and number > HAND_MADE and not 18 <= total <= 300:
        faults.append("%d cells (18 to 300)" % total)
    board = doc.get("board", {})
    scale = board.get("scale", 1.0)
    bx, by = board.get("position", [0, 0])
    bottom = TRAY_Y + TRAY_HALF_HEIGHT * scale
    for i, fl in enumerate(floors):
        fx, fy = fl.get("offset", [0, 0])
        for x, y in cells_of(fl):
            cx = bx + scale * (fx + TILE * x)
            cy = by + scale * (fy + TILE * y)
            h = HALF * scale
            if cx - h < -VIEW_HALF_WIDTH - 1e-6 or cx + h > VIEW_HALF_WIDTH + 1e-6 or \
                    cy + h > TOP_BAR + 1e-6 or cy - h < bottom - 1e-6:
                faults.append("floor %d cell (%d, %d) lies outside the board area" % (i, x, y))
                break
    if number == 1:
        if len(floors) != 2:
            faults.append("level 1 needs exactly two floors")
        elif set(cells_of(floors[1])) & set(GUIDE_CELLS):
            faults.append("level 1's floor 1 must leave (0, 0), (-1, 0), (-2, 0) free")
    return faults


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[1] if len(argv) > 1 else os.path.join(here, "..", "assets", "NewLevel")
    names = sorted(n for n in os.listdir(folder) if n.endswith(".json"))
    bad = 0
    for name in names:
        m = re.fullmatch(r"Level(\d+)\.json", name)
        faults = check(os.path.join(folder, name), int(m.group(1)) if m else None)
        for f in faults:
            print("%s: %s" % (name, f))
        bad += bool(faults)
    print("%d level files checked, %d with faults" % (len(names), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
