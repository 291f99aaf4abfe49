#!/usr/bin/env bash
# The autoplay bot through the real headless game next to the solver's play model, on a sample of
# levels: the bot plays every level once per seed (a fresh install each time), without helpers
# and with a new player's helpers before each level; the solver measures the same levels over
# random deals. Prints each level's win rates side by side and the totals.
#
#   tools/compare_bot_solver.sh [BUILD_DIR] [LEVELS] [SEEDS] [DEALS] [OVERLAY]
#
# BUILD_DIR holds fruitstack and compare_bot_solver (default build/release), LEVELS is A-B
# (default 6-30: after the tutorials and the lucky spin's offer on level 5), SEEDS the number of
# bot runs per mode (default 5), DEALS the solver's deals per level (default 50), OVERLAY an
# assets folder searched first by both (e.g. harder levels made for the comparison).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
levels="${2:-6-30}"
seeds="${3:-5}"
deals="${4:-50}"
overlay="${5:-}"
first="${levels%-*}"
last="${levels#*-}"
for exe in fruitstack compare_bot_solver; do
  if [ ! -x "$build/$exe" ]; then
    echo "compare_bot_solver: no $build/$exe (build the targets fruitstack and compare_bot_solver)" >&2
    exit 2
  fi
done
# Memory-backed storage where there is one: the game's store flushes every save to disk.
if [ -d /dev/shm ]; then work="$(mktemp -d -p /dev/shm)"; else work="$(mktemp -d)"; fi
trap 'rm -rf "$work"' EXIT

# The bot: one line per level, "level N: won, ..." or "level N: lost, ...".
for mode in none fresh; do
  for seed in $(seq 1 "$seeds"); do
    "$build/fruitstack" --headless --autoplay --levels "$levels" --seed "$seed" --helpers "$mode" \
      --data-dir "$work/data-$mode-$seed" ${overlay:+--assets "$overlay"} >"$work/bot-$mode-$seed.txt" 2>>"$work/bot-errors.txt" || true
  done
done
"$build/compare_bot_solver" "${overlay:+$overlay:}$root/assets" "$first" "$last" "$deals" 1 >"$work/solver.txt"

python3 - "$work" "$seeds" "$first" "$last" <<'EOF'
import re, sys
work, seeds, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
bot = {m: {} for m in ("none", "fresh")}
for m in bot:
    for s in range(1, seeds + 1):
        for line in open(f"{work}/bot-{m}-{s}.txt"):
            g = re.match(r"level (\d+): (\w+)", line)
            if g and g.group(2) in ("won", "lost"):
                bot[m].setdefault(int(g.group(1)), []).append(g.group(2) == "won")
solver = {}
for line in open(f"{work}/solver.txt"):
    g = re.match(r"level (\d+): solver none ([\d.]+) helpers ([\d.]+)", line)
    if g:
        solver[int(g.group(1))] = (float(g.group(2)), float(g.group(3)))
print(f"{'level':>5}  {'bot none':>9} {'solver none':>11}   {'bot helpers':>11} {'solver helpers':>14}")
tot = {"bn": [], "sn": [], "bh": [], "sh": []}
for lv in range(first, last + 1):
    bn, bh = bot["none"].get(lv, []), bot["fresh"].get(lv, [])
    sn, sh = solver.get(lv, (None, None))
    def rate(v):
        return f"{100.0 * sum(v) / len(v):8.1f}%" if v else f"{'-':>9}"
    def pct(v):
        return f"{100.0 * v:10.1f}%" if v is not None else f"{'-':>11}"
    print(f"{lv:>5}  {rate(bn)} {pct(sn)}   {rate(bh):>11} {pct(sh):>14}")
    if bn and sn is not None:
        tot["bn"] += bn; tot["sn"].append(sn)
    if bh and sh is not None:
        tot["bh"] += bh; tot["sh"].append(sh)
def mean(v):
    return 100.0 * sum(v) / len(v) if v else float("nan")
print(f"total  bot none {mean(tot['bn']):.1f}% vs solver {mean(tot['sn']):.1f}%;"
      f" bot with helpers {mean(tot['bh']):.1f}% vs solver {mean(tot['sh']):.1f}%"
      f" ({seeds} bot runs per mode, levels {first}-{last})")
EOF
if [ -s "$work/bot-errors.txt" ]; then
  echo "bot messages:"
  sort -u "$work/bot-errors.txt"
fi
