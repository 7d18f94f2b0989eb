#!/usr/bin/env bash
# Builds the program alone and starts it: installs only what the program needs (no test
# frameworks, no pandoc for the manual), builds only the `ocenium` target. Arguments go to the
# program.
# It shares build/ with scripts/test.sh: a folder the test command configured (tests on) is
# used as it is, and the test command turns its tests on again in a folder configured here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ ! -f build/CMakeCache.txt ]; then
  # The same build type and debug setting as scripts/build.sh, so its later build reuses
  # these objects.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DOCENIUM_DEBUG_INFO=OFF -DBUILD_TESTING=OFF -DOCENIUM_MANUAL=OFF
fi
cmake --build build --target ocenium --parallel "$(nproc)"
exec build/app/ocenium "$@"
