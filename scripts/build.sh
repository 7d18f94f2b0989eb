#!/usr/bin/env bash
# Configures and builds everything, the tests included, with every core of the machine:
#   scripts/build.sh              into build/ (type $BUILD_TYPE, default RelWithDebInfo)
#   SANITIZE=1 scripts/build.sh   into build-asan/ under ASan+UBSan (the asan preset)
# With WERROR=1 (the test command sets it) or CI set, a compiler warning is an error.
# Debug information is left out unless DEBUG_INFO=1: no test reads it, and it costs a large
# part of a clean build. The sanitizer build keeps line tables for its reports.
set -euo pipefail
cd "$(dirname "$0")/.."
"$(pwd)/scripts/setup.sh" --test
debug_info=OFF
[ "${DEBUG_INFO:-0}" = 1 ] && debug_info=ON
warnings_as_errors=OFF
if [ -n "${CI:-}" ] || [ "${WERROR:-0}" = 1 ]; then warnings_as_errors=ON; fi
if [ "${SANITIZE:-0}" = 1 ]; then
  cmake --preset asan -DOCENIUM_DEBUG_INFO=ON -DBUILD_TESTING=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR="$warnings_as_errors"
  cmake --build --preset asan --parallel "$(nproc)"
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DOCENIUM_DEBUG_INFO="$debug_info" -DBUILD_TESTING=ON -DOCENIUM_MANUAL=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR="$warnings_as_errors"
  cmake --build build --parallel "$(nproc)"
fi
