#!/usr/bin/env bash
# Installs what is needed, builds and runs every test: once as a normal debug
# build (with the benchmarks, each run once briefly: CTest label bench), then
# builds the benchmarks as bench/run.sh does (Release), then runs every fuzz
# target for a short time (FUZZ_SECONDS, default 30), then every test once with
# AddressSanitizer and UndefinedBehaviorSanitizer (which alone runs the soak).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
jobs="${JOBS:-$(nproc)}"

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-D_GLIBCXX_ASSERTIONS" \
  -DKORVAN_BUILD_BENCH=ON
cmake --build build-test -j "$jobs"
# The soak runs once, in the sanitizer build.
ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 300 -LE soak
# The README's benchmark command as far as its Release build and the list of
# benchmarks: an optimised build can fail to link where the debug one links.
JOBS="$jobs" bash bench/run.sh --benchmark_list_tests

bash tools/fuzz.sh "${FUZZ_SECONDS:-30}"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVAN_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600
