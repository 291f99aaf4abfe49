#!/usr/bin/env python3
"""Takes the screenshots in docs/screenshots/ from the game's window.

Runs the windowed game (under Xvfb when there is no display) at 1080x1920 with the automation
protocol on standard input, plays a fresh install through the menu, the level list, the coin
shop, a won level, the pause popup, the quit confirmation and a lost level, and writes one PNG
for each. Standard library only; the game must be built first (make build-release or make
build).

    python3 tools/screenshots.py [--game build/release/fruitstack] [--out docs/screenshots]
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile


ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def command_line(doc, seed, game="build/release/fruitstack"):
    """A screenshot tool's command line, described by the first line of `doc`: --game (the built
    game, `game` under the repository by default), --out (docs/screenshots) and --seed (`seed`).
    A tool adds its own options to it."""
    ap = argparse.ArgumentParser(description=doc.splitlines()[0])
    ap.add_argument("--game", default=os.path.join(ROOT, game))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs/screenshots"))
    ap.add_argument("--seed", type=int, default=seed)
    return ap


class Game:
    """The game with its script on a pipe: one command out, one reply back."""

    def __init__(self, argv):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True, bufsize=1)

    @classmethod
    def window(cls, game, size, seed, data):
        """The windowed game at `size` ("WxH") on the pipe, its data in `data`; under Xvfb when
        there is no display."""
        argv = [game, "--window", size, "--script", "-", "--seed", str(seed), "--data-dir", data]
        if not os.environ.get("DISPLAY"):
            argv = ["xvfb-run", "-a", "-s", "-screen 0 1280x2400x24"] + argv
        return cls(argv)

    def do(self, command, **fields):
        fields["command"] = command
        self.proc.stdin.write(json.dumps(fields) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            sys.exit("screenshots: the game stopped (after %s)" % json.dumps(fields))
        reply = json.loads(line)
        if not reply.get("ok"):
            print("screenshots: %s -> %s" % (json.dumps(fields), reply.get("error")),
                  file=sys.stderr)
        return reply

    def press(self, path, settle=0.6):
        """Presses a button once it has popped in and lets its press animation play."""
        self.do("until", active=path)
        self.do("wait", seconds=0.6)
        self.do("press", button=path)
        self.do("wait", seconds=settle)

    def board(self):
        return self.do("state")["state"].get("board") or {}

    def close(self):
        self.do("quit")
        self.proc.stdin.close()
        self.proc.wait(timeout=30)


def touchable(board):
    return [t for t in board.get("tiles", []) if t.get("touchable") and t.get("state") == "FLOOR"]


def tray_kinds(board):
    kinds = {}
    for t in board.get("tray", []):
        kinds[t["kind"]] = kinds.get(t["kind"], 0) + 1
    return kinds


def pick_to_clear(board):
    """Greedy: finish a pair in the tray, else start on the kind with most open tiles."""
    tiles = touchable(board)
    if not tiles:
        return None
    tray = tray_kinds(board)
    open_count = {}
    for t in tiles:
        open_count[t["kind"]] = open_count.get(t["kind"], 0) + 1
    return max(tiles, key=lambda t: (tray.get(t["kind"], 0) % 3, open_count[t["kind"]]))["name"]


def pick_to_fill(board):
    tray = tray_kinds(board)
    for t in touchable(board):
        if tray.get(t["kind"], 0) < 2:
            return t["name"]
    return None


def play(game, pick, done, steps):
    for _ in range(steps):
        board = game.board()
        if done(board):
            return True
        tile = pick(board)
        if tile is None:
            return False
        game.do("tap", tile=tile)
        game.do("wait", seconds=0.4)
    return done(game.board())


def wide_window(args):
    """The menu and a level in a 1000x700 window: the game in its 9:16 box between bars."""
    data = tempfile.mkdtemp(prefix="fruitstack-shots-")
    game = Game.window(args.game, "1000x700", args.seed, data)
    shot = lambda name: game.do("screenshot", path=os.path.join(args.out, name))
    try:
        # A large board, the one that reaches the top bar in a window wider than 9:16.
        game.do("setpref", key="CURR_LEVEL", int=30)
        game.do("setpref", key="coin", int=1250)
        game.do("load", scene="LoadScene")
        game.do("until", scene="LoadScene")
        game.do("until", scene="Menu")
        game.do("wait", seconds=2.5)
        shot("window-1000x700-menu.png")
        game.press("btnPlay")
        game.do("until", gameState="PLAYING")
        game.do("wait", seconds=1.5)
        shot("window-1000x700-level.png")
    finally:
        game.close()
        shutil.rmtree(data, ignore_errors=True)


def main():
    ap = command_line(__doc__, seed=7)
    args = ap.parse_args()

    data = tempfile.mkdtemp(prefix="fruitstack-shots-")
    game = Game.window(args.game, "1080x1920", args.seed, data)
    shot = lambda name: game.do("screenshot", path=os.path.join(args.out, name))
    try:
        # A player part-way through the game: level 7, a few stars won, some coins.
        game.do("setpref", key="CURR_LEVEL", int=7)
        game.do("setpref", key="levelStar", string='["1_3","2_3","3_2","4_3","5_1","6_2"]')
        game.do("setpref", key="chest_countStar", int=14)
        game.do("setpref", key="coin", int=1250)
        game.do("load", scene="LoadScene")
        game.do("until", scene="LoadScene")
        game.do("until", scene="Menu")
        game.do("wait", seconds=2.5)
        shot("menu.png")

        game.press("btnLevel")
        game.do("wait", seconds=1.5)
        shot("level-list.png")
        game.press("LevelPopup/btnClose")
        game.do("wait", seconds=1.0)

        game.press("btnShop")
        game.do("wait", seconds=1.2)
        shot("shop.png")
        game.press("ShopPopup2/btnClose")
        game.do("wait", seconds=1.0)

        game.press("btnPlay")
        game.do("until", gameState="PLAYING")
        if play(game, pick_to_clear, lambda b: not b.get("tiles"), 400):
            game.do("until", gameState="WIN")
            game.do("until", active="WinPopup2/btnClaim")
            game.do("wait", seconds=1.4)
            shot("win.png")
            game.press("WinPopup2/btnClaim")
            game.press("WinPopup2/btnNextLevel")
            game.do("until", gameState="PLAYING")
        else:
            print("screenshots: the level was not won; no win.png", file=sys.stderr)

        game.do("wait", seconds=0.5)
        game.press("btnPause")
        game.do("wait", seconds=1.0)
        shot("pause.png")
        game.press("PausePopup2/btnClose")
        game.do("until", gameState="PLAYING")

        # The back key asks before the program ends; the level waits behind the question.
        game.do("key", key="Escape")
        game.do("wait", seconds=1.0)
        shot("quit-confirm.png")
        game.press("QuitConfirm/btnStay")

        play(game, pick_to_fill, lambda b: len(b.get("tray", [])) >= 7, 7)
        game.do("until", gameState="LOSE", timeout=3)
        game.do("wait", seconds=3.5)
        shot("lose.png")
    finally:
        game.close()
        shutil.rmtree(data, ignore_errors=True)
    wide_window(args)


if __name__ == "__main__":
    main()
