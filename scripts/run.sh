#!/usr/bin/env bash
# Builds the program alone (no tests, fuzz targets or benchmarks) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Configured once; on later starts Ninja only checks the program's own files.
[ -f build/build.ninja ] ||
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
cmake --build build --target ocenium --parallel "$(nproc)"
exec build/app/ocenium
