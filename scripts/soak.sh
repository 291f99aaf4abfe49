#!/usr/bin/env bash
# Soak: the autoplay bot plays a range of levels through the real game built with the address
# and undefined-behaviour sanitizers, while this script samples the process's resident memory
# from /proc. Passes when the run completes, the sanitizers report nothing (leaks included) and
# the resident memory at the last level is within 10% of that at level 10.
#
#   scripts/soak.sh [--binary build/asan/fruitstack] [--levels 1-1000] [--assets DIR]
#                   [--seed 1] [--out DIR]
#
# --assets lays a folder over assets/ (e.g. a generated level set in DIR/NewLevel). The level
# lines, the sanitizer output and rss.csv (level, resident KiB, seconds, anonymous KiB) are kept
# in --out.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
binary="$here/build/asan/fruitstack"
levels="1-1000"
assets=""
seed=1
out=""
while [[ $# -gt 0 ]]; do
    case "$1" in
    --binary) binary="$2"; shift 2 ;;
    --levels) levels="$2"; shift 2 ;;
    --assets) assets="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    -h | --help) sed -n '2,12p' "$0"; exit 0 ;;
    *) echo "soak.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
[[ -x "$binary" ]] || { echo "soak.sh: no executable at $binary (make asan builds it)" >&2; exit 2; }
[[ "$levels" =~ ^([0-9]+)-([0-9]+)$ ]] || { echo "soak.sh: --levels wants A-B" >&2; exit 2; }
first="${BASH_REMATCH[1]}"
last="${BASH_REMATCH[2]}"
[[ -z "$out" ]] && out="$(mktemp -d "${TMPDIR:-/tmp}/fruitstack-soak.XXXXXX")"
mkdir -p "$out"
data="$out/data"
rm -rf "$data"
mkdir -p "$data"

# Every report ends the run at once; leaks are checked when the process exits. The freed-memory
# quarantine is kept small (16 MiB instead of 256): the default one takes some 40 levels to
# fill, so the memory at level 10 would not be the steady state the run is measured against.
# Even so a large level's frees fill more of it than a small one's (and the game drains it at
# each scene load): ASAN_OPTIONS=quarantine_size_mb=0 judges the memory without it. Options
# given in ASAN_OPTIONS come last and win.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:exitcode=23:quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

args=(--headless --autoplay --levels "$levels" --seed "$seed" --data-dir "$data")
[[ -n "$assets" ]] && args+=(--assets "$assets")
echo "soak: $binary ${args[*]}"
echo "soak: output in $out"

start=$(date +%s)
"$binary" "${args[@]}" >"$out/levels.txt" 2>"$out/stderr.txt" &
pid=$!
echo "level,rss_kib,seconds,anon_kib" >"$out/rss.csv"
# One sample a second: the level last reported and the resident memory now. The anonymous part
# (heap, the sanitizers' shadow and records) is kept beside it: on a busy machine the kernel may
# drop and re-read the program's file-backed pages, which moves the total by tens of MiB.
while kill -0 "$pid" 2>/dev/null; do
    read -r rss anon < <(awk '/^VmRSS:/ {r = $2} /^RssAnon:/ {a = $2} END {print r, a}' \
        "/proc/$pid/status" 2>/dev/null || true) || true
    level=$(grep -o '^level [0-9]*' "$out/levels.txt" 2>/dev/null | tail -n 1 | cut -d' ' -f2 || true)
    [[ -n "$rss" && -n "$level" ]] && echo "$level,$rss,$(($(date +%s) - start)),$anon" >>"$out/rss.csv"
    sleep 1
done
set +e
wait "$pid"
code=$?
set -e
elapsed=$(($(date +%s) - start))

fail=0
played=$(grep -c '^level [0-9]*:' "$out/levels.txt" || true)
tail -n 1 "$out/levels.txt"
echo "soak: exit code $code, $played levels in ${elapsed} s"
if [[ $code -ne 0 ]]; then fail=1; fi
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer' "$out/stderr.txt"; then
    echo "soak: sanitizer report:"
    grep -m 5 -E 'ERROR:|runtime error:|SUMMARY:' "$out/stderr.txt"
    fail=1
else
    echo "soak: no sanitizer report"
fi
if [[ "$played" -ne $((last - first + 1)) ]]; then
    echo "soak: $played of $((last - first + 1)) levels reported"
    fail=1
fi

# Resident memory: the first sample taken once level 10 was reported (or the range's first
# tenth, for a range that starts later) against the last sample of the run.
ref=$((first + 9))
awk -F, -v ref="$ref" -v first="$first" '
    NR > 1 && $1 >= ref && !base { base = $2; baseLevel = $1; baseAnon = $4 }
    NR > 1 { lastRss = $2; lastLevel = $1; lastAnon = $4 }
    NR > 1 && $2 > peak { peak = $2 }
    # The first sample once each milestone level (10, 100, 300, 700, 1000 into the range)
    # was reported, for the record of how the memory moves along the run.
    NR > 1 {
        for (i = 1; i <= nMarks; ++i)
            if (!markRss[i] && $1 >= marks[i]) { markRss[i] = $2; markLevel[i] = $1 }
    }
    BEGIN { nMarks = split("9 99 299 699 999", marks, " "); for (i = 1; i <= nMarks; ++i) marks[i] += first }
    END {
        line = ""
        for (i = 1; i <= nMarks; ++i)
            if (markRss[i]) line = line sprintf(" %.1f MiB at level %d,", markRss[i] / 1024, markLevel[i])
        if (line != "") print "soak: resident memory along the run:" substr(line, 1, length(line) - 1)
        if (!base) { print "soak: no memory sample after level " ref; exit 1 }
        growth = (lastRss - base) * 100.0 / base
        printf "soak: resident memory %.1f MiB at level %d, %.1f MiB at level %d (%+.1f%%), peak %.1f MiB\n",
               base / 1024, baseLevel, lastRss / 1024, lastLevel, growth, peak / 1024
        if (baseAnon)
            printf "soak: of which anonymous %.1f MiB at level %d, %.1f MiB at level %d (%+.1f MiB)\n",
                   baseAnon / 1024, baseLevel, lastAnon / 1024, lastLevel, (lastAnon - baseAnon) / 1024
        exit (growth > 10 ? 1 : 0)
    }' "$out/rss.csv" || fail=1

if [[ $fail -eq 0 ]]; then echo "soak: PASS"; else echo "soak: FAIL"; fi
exit $fail
