#!/usr/bin/env python3
"""Screenshots of generated levels: docs/screenshots/level-<n>.png at 1080x1920.

Runs the windowed game (under Xvfb when there is no display) with the automation protocol on
standard input, opens each level's play screen as a player who has reached it, waits until the
board has flown in and writes the picture. Standard library only; build the game first.

    python3 tools/levelgen/screenshots.py [--game build/release/fruitstack] [--levels 50 200 ...]
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", default=os.path.join(root, "build/release/fruitstack"))
    ap.add_argument("--out", default=os.path.join(root, "docs/screenshots"))
    ap.add_argument("--levels", type=int, nargs="+", default=[50, 200, 450, 700, 1000])
    ap.add_argument("--seed", type=int, default=7)
    args = ap.parse_args()

    data = tempfile.mkdtemp(prefix="fruitstack-levels-")
    argv = [args.game, "--window", "1080x1920", "--script", "-", "--seed", str(args.seed),
            "--data-dir", data]
    if not os.environ.get("DISPLAY"):
        argv = ["xvfb-run", "-a", "-s", "-screen 0 1280x2400x24"] + argv
    proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                            bufsize=1)

    def do(command, **fields):
        fields["command"] = command
        proc.stdin.write(json.dumps(fields) + "\n")
        proc.stdin.flush()
        line = proc.stdout.readline()
        if not line:
            sys.exit("screenshots: the game stopped (after %s)" % json.dumps(fields))
        reply = json.loads(line)
        if not reply.get("ok"):
            print("screenshots: %s -> %s" % (json.dumps(fields), reply.get("error")),
                  file=sys.stderr)
        return reply

    try:
        # A player with some coins (the tutorials belong to levels 1-5 only).
        do("setpref", key="coin", int=850)
        do("until", scene="Menu", timeout=30)  # the start-up scenes have run
        for level in args.levels:
            do("setpref", key="CURR_LEVEL", int=level)
            do("load", scene="Play")
            do("until", scene="Play")
            do("until", gameState="PLAYING")
            do("wait", seconds=1.5)  # the tray strip and the buttons have come in
            path = os.path.join(args.out, "level-%d.png" % level)
            do("screenshot", path=path)
            print("screenshots: wrote %s" % path)
    finally:
        do("quit")
        proc.stdin.close()
        proc.wait(timeout=30)
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
