#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each of them for the given
# number of seconds (default 60), all at once, starting from the shipped ship,
# scenario and strategy files and from earlier failures: the three file
# readers (shipFile, scenarioFile, strategyFile; also from seeds that reach
# every field, with a dictionary) and the three battles (shipBattle,
# strategyBattle, battle). Prints each target's inputs per second. An input
# that fails is written to fuzz/regressions/<check>/ (commit it: the tests
# replay it) and the run fails.
#   tools/fuzz.sh [seconds]
# KORVAN_FUZZ_DATA: the program folder with the shipped data (default: the one
# of an existing build, else one is generated in build-fuzz-data).
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-60}"
jobs="${JOBS:-$(nproc)}"
cxx="${FUZZ_CXX:-clang++-14}"
readers=(shipFile scenarioFile strategyFile)
checks=("${readers[@]}" shipBattle strategyBattle battle)

data="${KORVAN_FUZZ_DATA:-}"
if [ -z "$data" ]; then
  for d in build-test/bin build/bin build-fuzz-data/bin; do
    if [ -f "$d/System/Blank.scn" ]; then data="$d"; break; fi
  done
fi
if [ -z "$data" ]; then
  cmake -S . -B build-fuzz-data -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_BUILD_TESTS=OFF >/dev/null
  cmake --build build-fuzz-data -j "$jobs" --target korvan_data
  data=build-fuzz-data/bin
fi
data="$(realpath "$data")"
export KORVAN_FUZZ_DATA="$data"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
  -DKORVAN_FUZZ=ON -DKORVAN_BUILD_APP=OFF -DKORVAN_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"

# Seeds: the shipped files, copied afresh on every run, and for the readers
# records with every field at its limits.
seeds=build-fuzz/seeds
rm -rf "$seeds"
mkdir -p build-fuzz/logs
for c in "${checks[@]}"; do mkdir -p "$seeds/$c"; done
for c in shipFile shipBattle; do cp "$data"/Ships/*.shp "$seeds/$c/"; done
cp "$data"/Scenarios/*.scn "$data"/System/Blank.scn "$seeds/scenarioFile/"
cp "$data"/Scenarios/*.scn "$seeds/battle/"
for c in strategyFile strategyBattle; do cp "$data"/Strategies/*.str "$seeds/$c/"; done
./build-fuzz/bin/write_seeds "$seeds"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
pids=()
for c in "${checks[@]}"; do
  corpus="build-fuzz/corpus/$c"
  found="fuzz/regressions/$c"
  mkdir -p "$corpus" "$found"
  # The readers take inputs of up to 4 KB, so they try thousands a second; their
  # seeds with 65535-character texts are cut there (the tests replay them whole).
  extra=()
  case " ${readers[*]} " in *" $c "*) extra=(-dict=fuzz/records.dict -max_len=4096) ;; esac
  ./build-fuzz/bin/fuzz_$c -max_total_time="$secs" -timeout=60 -print_final_stats=1 "${extra[@]}" \
    -artifact_prefix="$found/" "$corpus" "$seeds/$c" "$found" >"build-fuzz/logs/$c.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!checks[@]}"; do
  c="${checks[$i]}"
  if wait "${pids[$i]}"; then status=ok; else status=FAILED; failed=1; fi
  done_line="$(grep -E '^#[0-9]+[[:space:]]+DONE' "build-fuzz/logs/$c.log" | tail -1 || true)"
  runs="$(grep -E '^stat::number_of_executed_units' "build-fuzz/logs/$c.log" | awk '{print $2}' || true)"
  rate="$(grep -E '^stat::average_exec_per_sec' "build-fuzz/logs/$c.log" | awk '{print $2}' || true)"
  echo "fuzz_$c: $status, ${runs:-?} runs in ${secs} s, ${rate:-?} inputs/s ${done_line}"
  if [ "$status" = FAILED ]; then
    tail -40 "build-fuzz/logs/$c.log"
    echo "The failing input is in fuzz/regressions/$c/: commit it with the fix."
  fi
done
exit "$failed"
