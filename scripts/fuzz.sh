#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each briefly from its seed corpus.
# Usage: scripts/fuzz.sh [seconds per target, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${1:-20}"
cmake --preset fuzz > /dev/null
targets=()
for f in fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}"
status=0
for target in build/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  if [ -d "fuzz/corpus/$name" ]; then cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true; fi
  echo "fuzz: $name for ${SECONDS_PER_TARGET}s"
  # A fixed seed (FUZZ_SEED, default 1) makes a run repeatable: a failure in CI can be replayed.
  if ! "$target" -max_total_time="$SECONDS_PER_TARGET" -seed="${FUZZ_SEED:-1}" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="build/fuzz/$name-" "$corpus" > "build/fuzz/$name.log" 2>&1; then
    echo "fuzz: $name found a problem; see build/fuzz/$name.log"
    tail -40 "build/fuzz/$name.log"
    status=1
  fi
done
exit $status
