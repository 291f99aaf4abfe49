#!/usr/bin/env python3
"""Takes the star chest's screenshots in docs/screenshots/ from the game's window.

Runs the windowed game (under Xvfb when there is no display) at 1080x1920 with the automation
protocol on standard input, starts from a menu whose chest is full, presses it and writes the
closed chest shaking (chest-opening.png) and the open chest with its rewards and buttons
(chest.png); then plays, spins the lucky wheel for coins and writes the reward popup that
offers its prize (reward.png). Standard library only; the game must be built first.

    python3 tools/screenshots_chest.py [--game build/release/fruitstack] [--out docs/screenshots]
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screenshots import Game, command_line  # noqa: E402


def main():
    ap = command_line(__doc__, seed=11)
    args = ap.parse_args()

    data = tempfile.mkdtemp(prefix="fruitstack-chest-shots-")
    game = Game.window(args.game, "1080x1920", args.seed, data)
    shot = lambda name: game.do("screenshot", path=os.path.join(args.out, name))
    try:
        # A player with a full chest: fifteen stars over the first levels.
        game.do("setpref", key="CURR_LEVEL", int=6)
        game.do("setpref", key="levelStar", string='["1_3","2_3","3_3","4_3","5_3"]')
        game.do("setpref", key="chest_countStar", int=15)
        game.do("setpref", key="coin", int=1250)
        game.do("load", scene="LoadScene")
        game.do("until", scene="LoadScene")
        game.do("until", scene="Menu")
        game.do("wait", seconds=2.5)

        game.do("press", button="btnChest")
        game.do("wait", seconds=0.3 + 1.2)  # the press, then the chest in the middle of its shake
        shot("chest-opening.png")
        game.do("until", active="ChestPopup/btnClose", timeout=8)
        game.do("wait", seconds=0.8)
        shot("chest.png")
        found = game.do("find", name="btnChest/txtChest")
        print("chest button after the press: %s" % found.get("text"))
        game.do("press", button="ChestPopup/btnClose")
        game.do("wait", seconds=1.0)

        # The wheel's prize in the reward popup.
        game.do("press", button="btnPlay")
        game.do("until", gameState="PLAYING", timeout=10)
        game.do("wait", seconds=0.5)
        game.do("press", button="btnWatchVideo")
        game.do("until", active="SpinPopup/btnCoin", timeout=5)
        game.do("wait", seconds=0.8)
        game.do("press", button="SpinPopup/btnCoin")
        game.do("until", active="RewardPopup/btnClose", timeout=10)
        game.do("wait", seconds=0.8)
        shot("reward.png")
    finally:
        game.close()
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
