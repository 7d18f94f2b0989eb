#!/usr/bin/env bash
# Builds everything and runs every test (core, windows offscreen, command line).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cd build
ctest --output-on-failure --parallel "$(nproc)"
