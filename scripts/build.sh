#!/usr/bin/env bash
# Configures and builds everything into build/ (type: $BUILD_TYPE, default RelWithDebInfo),
# the tests included.
set -euo pipefail
cd "$(dirname "$0")/.."
"$(pwd)/scripts/setup.sh" --test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DBUILD_TESTING=ON
cmake --build build --parallel "$(nproc)"
