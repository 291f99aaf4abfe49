#!/usr/bin/env python3
"""CPU time the windowed game costs per second of wall time, as a person sees it.

Runs the game in its window (under Xvfb when there is no display: run it through xvfb-run) with
the automation protocol on standard input and paced waits (frames at the wall clock's pace), and
prints CPU-seconds per second for the menu, the skins page (a screen where nothing moves), a level
whose board is left alone, and the same level tapped every half second.

    xvfb-run -s "-screen 0 1080x1920x24" python3 tools/window_cpu.py build/release/fruitstack [LEVEL]
"""
import json, subprocess, sys, time, os, tempfile
game = sys.argv[1]
data = tempfile.mkdtemp()
p = subprocess.Popen([game, "--data-dir", data, "--window", "540x960", "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
def do(cmd, **f):
    f["command"] = cmd
    p.stdin.write(json.dumps(f) + "\n"); p.stdin.flush()
    return json.loads(p.stdout.readline())
def cpu():
    s = open("/proc/%d/stat" % p.pid).read().split()
    return (int(s[13]) + int(s[14])) / os.sysconf("SC_CLK_TCK")
do("setpref", key="CURR_LEVEL", int=int(sys.argv[2]) if len(sys.argv) > 2 else 7)
do("until", scene="Menu")
do("wait", seconds=2)
c0, t0 = cpu(), time.time()
do("wait", seconds=10, paced=True)
c1, t1 = cpu(), time.time()
print("menu: %.3f cpu-s/s (game time 10 s in %.1f s)" % ((c1 - c0) / (t1 - t0), t1 - t0))
def still(name, seconds=15):
    """CPU per second on a screen that has settled: its entrances are over and nothing moves."""
    do("wait", seconds=3)
    c0, t0 = cpu(), time.time()
    do("wait", seconds=seconds, paced=True)
    c1, t1 = cpu(), time.time()
    print("%s: %.3f cpu-s/s over %.1f s" % (name, (c1 - c0) / (t1 - t0), t1 - t0))
do("until", active="btnSkin"); do("wait", seconds=1)
do("press", button="btnSkin")
still("the skins page (nothing on it moves; the menu's title bobs under it)")
do("press", button="Shop2/btnClose"); do("wait", seconds=1)  # Escape asks to quit
do("until", active="btnPlay"); do("wait", seconds=1)
do("press", button="btnPlay")
do("until", scene="Play")
do("wait", seconds=4)
c0, t0 = cpu(), time.time()
do("wait", seconds=15, paced=True)
c1, t1 = cpu(), time.time()
print("level in play (idle board): %.3f cpu-s/s over %.1f s" % ((c1 - c0) / (t1 - t0), t1 - t0))
c0, t0 = cpu(), time.time()
for i in range(30):
    b = do("state")["state"].get("board") or {}
    tiles = [t for t in b.get("tiles", []) if t.get("touchable") and t.get("state") == "FLOOR"]
    if tiles:
        do("tap", tile=tiles[0]["name"])
    do("wait", seconds=0.5, paced=True)
c1, t1 = cpu(), time.time()
print("level in play (a tap every 0.5 s): %.3f cpu-s/s over %.1f s" % ((c1 - c0) / (t1 - t0), t1 - t0))
do("quit")
