#!/usr/bin/env python3
"""Takes the level editor's screenshots in docs/screenshots/ from the game's window.

Runs the windowed game (under Xvfb when there is no display) at 1080x1920 with the automation
protocol on standard input, presses Create on the menu (menu-create.png), draws a three-floor
pyramid with the floors below dimmed and its difficulty measured (editor.png), takes a tile away
so the count is marked (editor-not-triple.png), saves it and opens My levels
(editor-my-levels.png); then starts the game again on level 767's share code with --play-code,
as a shared link does, writes the shared level being played (shared-level.png) and, after "Edit",
the level in the editor on its top floor (editor-shared.png). Standard library only; the game must
be built first.

    python3 tools/screenshots_editor.py [--game build/release/fruitstack] [--out docs/screenshots]
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screenshots import ROOT, Game, command_line  # noqa: E402

# The pyramid: each floor's columns and rows (cell coordinates), bottom floor first; each floor
# above sits on the gaps of the one under it (the editor gives a new floor the other offsets).
FLOORS = [(range(-3, 3), range(-2, 3)), (range(-3, 2), range(-2, 2)), (range(-2, 2), range(-2, 2))]


def wait_rating(game, timeout=60):
    """The measure runs on a worker thread: poll in wall time until it has finished."""
    end = time.time() + timeout
    text = ""
    while time.time() < end:
        text = game.do("find", name="txtWinRate").get("text", "")
        if not text.startswith("Measuring"):
            break
        game.do("wait", seconds=0.2)
    return text


def main():
    ap = command_line(__doc__, seed=11)
    args = ap.parse_args()

    data = tempfile.mkdtemp(prefix="fruitstack-editor-shots-")
    game = Game.window(args.game, "1080x1920", args.seed, data)
    shot = lambda name: game.do("screenshot", path=os.path.join(args.out, name))
    code = None
    try:
        game.do("until", scene="Menu", timeout=10)
        game.do("wait", seconds=2.0)
        shot("menu-create.png")
        game.press("btnCreate")
        game.do("until", scene="Editor")
        game.do("wait", seconds=0.5)

        for floor, (columns, rows) in enumerate(FLOORS):
            if floor > 0:
                game.press("btnAddFloor", settle=0.4)
            for y in rows:
                for x in columns:
                    game.do("press", button="EditorCell_%d_%d" % (x, y))
                    game.do("frames", n=2)
        for _ in range(8):
            game.press("btnKindsMore", settle=0.3)
        game.do("wait", seconds=0.6)
        print("editor: %s, %s" % (game.do("find", name="txtTiles").get("text"),
                                  wait_rating(game).replace("\n", " ")))
        game.do("wait", seconds=0.3)
        shot("editor.png")

        game.do("press", button="EditorCell_1_1")
        game.do("wait", seconds=0.6)
        shot("editor-not-triple.png")
        game.press("btnUndo")

        game.press("btnShare")
        game.press("btnSave")
        game.press("btnMyLevels", settle=0.8)
        shot("editor-my-levels.png")
        game.press("MyLevelsPopup/btnClose")
        # The code the share button copied, as the store keeps it.
        prefs = game.do("prefs").get("prefs", {})
        stored = prefs.get("EditorMyLevels")
        if isinstance(stored, str):
            code = json.loads(stored)["levels"][0]["code"]
    finally:
        game.close()

    if code:
        print("the pyramid's share code: %d characters" % len(code))
    # A shipped level shared as a code, as a link opens it: played, then "Edit" opens it in the
    # editor on its top floor with the seven below dimmed.
    level = os.path.join(ROOT, "assets/NewLevel/Level767.json")
    shared_code = subprocess.run([args.game, "--level-code", level], capture_output=True,
                                 text=True, check=True).stdout.strip()
    argv = [args.game, "--window", "1080x1920", "--script", "-", "--seed", str(args.seed),
            "--data-dir", data, "--play-code", shared_code]
    if not os.environ.get("DISPLAY"):
        argv = ["xvfb-run", "-a", "-s", "-screen 0 1280x2400x24"] + argv
    shared = Game(argv)
    try:
        shared.do("until", gameState="PLAYING", timeout=15)
        shared.do("wait", seconds=0.5)
        shared.do("screenshot", path=os.path.join(args.out, "shared-level.png"))
        shared.press("btnEdit")
        shared.do("until", scene="Editor")
        for _ in range(7):
            shared.press("btnFloorUp", settle=0.3)
        print("level 767 in the editor: %s" % wait_rating(shared).replace("\n", " "))
        shared.do("wait", seconds=0.3)
        shared.do("screenshot", path=os.path.join(args.out, "editor-shared.png"))
    finally:
        shared.close()
    shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
