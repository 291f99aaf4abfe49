#!/usr/bin/env python3
"""Takes the skin shop, a level in another skin and the piggy bank from the game's window.

Runs the windowed game (under Xvfb when there is no display) at 1080x1920 with the automation
protocol on standard input: a player with coins enough for the Lavender skin and a piggy bank
past its breaking mark opens the skin shop from the menu and chooses the skin (skins.png), plays
a level in it (skin-level.png), opens the piggy bank through its coin label (piggy-bank.png)
and breaks it (piggy-bank-reward.png). Standard library only; the game must be built first.

    python3 tools/screenshots_skins.py [--game build/release/fruitstack] [--out docs/screenshots]
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screenshots import Game, command_line, pick_to_clear, play  # noqa: E402


def main():
    ap = command_line(__doc__, seed=7)
    ap.add_argument("--skin", type=int, default=4)
    args = ap.parse_args()

    data = tempfile.mkdtemp(prefix="fruitstack-shots-")
    game = Game.window(args.game, "1080x1920", args.seed, data)
    shot = lambda name: game.do("screenshot", path=os.path.join(args.out, name))
    try:
        game.do("setpref", key="CURR_LEVEL", int=7)
        game.do("setpref", key="coin", int=1650)
        game.do("setpref", key="piggyBank", int=1480)
        game.do("load", scene="LoadScene")
        game.do("until", scene="LoadScene")
        game.do("until", scene="Menu")
        game.do("wait", seconds=2.5)

        # The skin shop, with the chosen skin in use and the menu behind it in its colours.
        game.press("btnSkin")
        game.do("wait", seconds=0.6)
        game.do("press", button="Shop2/SkinBtn_%d" % args.skin)
        game.do("wait", seconds=0.6)
        reply = game.do("find", name="Shop2/SkinBtn_%d/use" % args.skin)
        if reply.get("text") != "IN USE":
            print("screenshots_skins: the skin did not come into use: %s" % reply, file=sys.stderr)
        shot("skins.png")
        game.press("Shop2/btnClose")
        game.do("wait", seconds=1.0)

        # A level in that skin, a few triples in.
        game.press("btnPlay")
        game.do("until", gameState="PLAYING")
        game.do("wait", seconds=1.0)
        play(game, pick_to_clear, lambda b: False, 10)
        game.do("wait", seconds=0.8)
        shot("skin-level.png")

        # The piggy bank through its coin label, past its breaking mark.
        game.press("PiggyBank_CoinGroup")
        game.do("wait", seconds=1.6)
        shot("piggy-bank.png")
        game.press("PiggyBankPopup/btnBuy")
        game.do("wait", seconds=1.6)
        shot("piggy-bank-reward.png")
    finally:
        game.close()
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
