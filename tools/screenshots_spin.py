#!/usr/bin/env python3
"""Takes docs/screenshots/spin.png (and the wheel's other moments) from the game's window.

Runs the windowed game (under Xvfb when there is no display) at 1080x1920 with the automation
protocol on standard input, opens the lucky wheel on the play screen, pays for a spin with
coins and shoots the wheel mid-turn, then on its prize. Standard library only; build the game
first.

    python3 tools/screenshots_spin.py [--game build/spin/fruitstack] [--out docs/screenshots]
"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screenshots import Game as BaseGame, command_line  # noqa: E402

# Seconds from 1970 to 2020-01-01 00:00:00 UTC, and in a day.
EPOCH_2020 = 1577836800
DAY = 86400


class Game(BaseGame):
    """The shared driver, with a shorter wait after a press (the wheel's buttons)."""

    def press(self, path, settle=0.4):
        BaseGame.press(self, path, settle)


def main():
    ap = command_line(__doc__, seed=11, game="build/spin/fruitstack")
    ap.add_argument("--all", action="store_true",
                    help="also the wheel's entrance and its prize (spin-*.png)")
    args = ap.parse_args()

    data = tempfile.mkdtemp(prefix="fruitstack-spin-shots-")
    game = Game.window(args.game, "1080x1920", args.seed, data)
    shot = lambda name: game.do("screenshot", path=os.path.join(args.out, name))
    try:
        # A player at level 7 with coins to spend, the day's free spin still due.
        game.do("setpref", key="CURR_LEVEL", int=7)
        game.do("setpref", key="coin", int=1250)
        game.do("load", scene="LoadScene")
        game.do("until", scene="Menu")
        game.do("wait", seconds=2.5)
        game.press("btnPlay")
        game.do("until", gameState="PLAYING")
        game.do("wait", seconds=1.0)

        game.press("btnWatchVideo")
        game.do("until", active="SpinPopup/popup/btnClose")
        game.do("wait", seconds=0.8)
        if args.all:
            shot("spin-open.png")

        game.press("SpinPopup/popup/btnCoin")
        game.do("wait", seconds=1.9)
        shot("spin.png")
        if args.all:
            game.do("wait", seconds=2.75)
            shot("spin-stopping.png")
            game.do("wait", seconds=1.6)
            shot("spin-prize.png")
            # The next day's free spin 1 h 2 min 5 s away: the button counts down to it.
            game.do("setpref", key="spin_lastTime",
                    string=str(int(time.time()) - EPOCH_2020 - DAY + 3725))
            game.do("load", scene="Play")
            game.do("until", gameState="PLAYING")
            game.do("wait", seconds=1.0)
            shot("spin-button.png")
    finally:
        game.close()


if __name__ == "__main__":
    main()
