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
# ccache (scripts/setup.sh --test installs it) keeps a rebuild after a fresh clone short. The
# precompiled headers are hashed by content; their time stamps and the macros they define
# would otherwise make every use a miss.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
fi
jobs=${JOBS:-$(nproc)}
if [ "${SANITIZE:-0}" = 1 ]; then
  cmake --preset asan -DOCENIUM_DEBUG_INFO=ON -DBUILD_TESTING=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR="$warnings_as_errors" "${launcher[@]}"
  cmake --build --preset asan --parallel "$jobs"
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DOCENIUM_DEBUG_INFO="$debug_info" -DBUILD_TESTING=ON -DOCENIUM_MANUAL=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR="$warnings_as_errors" "${launcher[@]}"
  cmake --build build --parallel "$jobs"
fi
