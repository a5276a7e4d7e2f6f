#!/usr/bin/env bash
# Soak: every shipped scenario over a range of seeds, the computer on every
# side, three and five phases, skill phase off and on, in the sanitizer build;
# what must hold at a turn end is checked after every turn.
#   tools/soak.sh [--seeds N] [--turns N]    (defaults: 4 seeds, 40 turns)
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=4
turns=40
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds="$2"; shift 2 ;;
    --turns) turns="$2"; shift 2 ;;
    *) echo "usage: $0 [--seeds N] [--turns N]" >&2; exit 2 ;;
  esac
done
jobs="${JOBS:-$(nproc)}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVAN_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
# Each setting and shard runs as its own process, several at once, without a
# time limit: a long soak takes as long as it takes.
export KORVAN_SOAK_SEEDS="$seeds" KORVAN_SOAK_TURNS="$turns"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
bin=build-asan/bin/soak_tests
"$bin" --gtest_list_tests | awk '/^[^ ]/ {suite = $1} /^  / {print suite $1}' |
  xargs -P "$jobs" -I{} "$bin" --gtest_brief=1 --gtest_filter={}
echo "soak passed: $seeds seeds, up to $turns turns"
