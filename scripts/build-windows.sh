#!/usr/bin/env bash
# Cross-builds the Windows program and its tests with mingw-w64 into
# build/windows (or the folder given): app/windows/quorrin.exe is the client,
# one static exe that needs no DLL beyond Windows' own. Installs the cross
# compiler and wine first when they are missing.
#   scripts/build-windows.sh [build-folder] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/windows}"
shift || true
scripts/windows-env.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build" -j2
echo "Built $build/app/windows/quorrin.exe"
