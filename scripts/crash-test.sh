#!/usr/bin/env bash
# The long crash-safety run: the game, played by the autoplay bot, is killed with SIGKILL at random
# moments, and after each kill the save must hold every value whose save had returned.
# Usage: scripts/crash-test.sh [trials, default 200] [seed, default 12]
set -euo pipefail
cd "$(dirname "$0")/.."
TRIALS="${1:-200}"
SEED="${2:-12}"
BUILD=build/crash-test
launcher=()
if command -v ccache > /dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFRUITSTACK_BENCH=OFF -DFRUITSTACK_SDL=OFF \
  "${launcher[@]}" > /dev/null
cmake --build "$BUILD" -j "$(nproc 2>/dev/null || echo 2)" --target app_tests
FRUITSTACK_CRASH_TRIALS="$TRIALS" FRUITSTACK_CRASH_SEED="$SEED" \
  "$BUILD/app_tests" --gtest_filter='CrashSafety.*'
