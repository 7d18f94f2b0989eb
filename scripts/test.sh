#!/usr/bin/env bash
# Builds everything and runs every test (core, windows offscreen, command line, fuzz replays,
# fault injection, the random session) twice: in build/ as the program ships, then in
# build-asan/ under AddressSanitizer and UndefinedBehaviorSanitizer, where any finding fails.
# Between the two, clang-tidy reads our sources (scripts/tidy.sh), clazy every Qt connect
# (scripts/clazy.sh), and the core is built and tested for arm64 and WebAssembly
# (scripts/cross-test.sh). A compiler warning fails any build.
# SANITIZERS=0 skips the second round, CROSS= (empty) the other processors.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
export WERROR=1
SANITIZE=0 scripts/build.sh
(cd build && ctest --output-on-failure --parallel "$jobs")
scripts/tidy.sh build
scripts/clazy.sh build
if [ -n "${CROSS-arm64 wasm}" ]; then CROSS="${CROSS-arm64 wasm}" scripts/cross-test.sh build; fi
if [ "${SANITIZERS:-1}" != 0 ]; then
  SANITIZE=1 scripts/build.sh
  ctest --preset asan --parallel "$jobs"
fi
