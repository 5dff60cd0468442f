#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz and runs one of
# them, or all of them one after the other, for a number of seconds each.
#   scripts/fuzz.sh [target|all] [seconds]     e.g. scripts/fuzz.sh url_codec 60
# Each run starts from the seeds in fuzz/corpus/<target>/ and keeps what it
# finds in build/fuzz/corpus/<target>/; a crash is written to
# build/fuzz/crashes/<target>-crash-... and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-all}
seconds=${2:-60}
build=build/fuzz

if [ "$target" = all ]; then
  targets=()
  for source in fuzz/*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
else
  if [ ! -f "fuzz/$target.cpp" ]; then
    echo "no fuzz target $target (see fuzz/*.cpp)" >&2
    exit 2
  fi
  targets=("$target")
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DQUORRIN_FUZZ=ON -DQUORRIN_BUILD_TESTS=OFF -DQUORRIN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/crashes"
failed=()
for t in "${targets[@]}"; do
  echo "== fuzz_$t for ${seconds}s"
  mkdir -p "$build/corpus/$t"
  if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$t-" "$build/corpus/$t" "fuzz/corpus/$t"; then
    failed+=("$t")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz targets that failed: ${failed[*]}" >&2
  exit 1
fi
