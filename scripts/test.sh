#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test through CTest; then gives
# each fuzz target a short run, runs the tests that start threads under
# ThreadSanitizer, and cross-builds the Windows program and runs its tests
# under wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORRIN_SANITIZE=ON
cmake --build "$build" -j2

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j2

# Fuzzing smoke: each target a short run from its seeds (scripts/fuzz.sh).
for source in fuzz/*.cpp; do
  scripts/fuzz.sh "$(basename "$source" .cpp)" 20
done

# ThreadSanitizer: the commands and the dispatcher, the platform's workers
# and the Qt window runtime through the GUI tests. Only those programs are
# built; tests/tsan.supp says why Qt's own frames are suppressed, and
# ignore_noninstrumented_modules leaves out Qt's inner copies and allocations.
tsan=build/tsan
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORRIN_TSAN=ON -DQUORRIN_BUILD_BENCH=OFF
cmake --build "$tsan" -j2 --target quorrin_app_tests quorrin_platform_tests quorrin_gui_tests
TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:ignore_noninstrumented_modules=1:history_size=7" \
  ctest --test-dir "$tsan" --output-on-failure -j2 -E '_NOT_BUILT$'

# Windows: the same sources cross-built with mingw-w64 (scripts/build-windows.sh)
# and every test program run under wine, the window tests on an Xvfb of their
# own; the flow through the Win32 windows runs against the Linux demo site
# built above.
scripts/build-windows.sh build/windows \
  -DQUORRIN_DEMO_SITE_PROGRAM="$PWD/$build/demo/quorrin_demo_site"
ctest --test-dir build/windows --output-on-failure -j2
