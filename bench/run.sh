#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them. Extra arguments go to the
# benchmark program (for example --benchmark_filter=Phase).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKORVAN_BUILD_APP=OFF -DKORVAN_BUILD_TESTS=OFF -DKORVAN_BUILD_BENCH=ON
cmake --build build-bench -j "${JOBS:-4}"
exec ./build-bench/bin/korvan_bench "$@"
