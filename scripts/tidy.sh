#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over our own sources (not the files the build
# generates) from a build directory's compilation database, in parallel on every core; any
# finding fails. scripts/test.sh runs it; scripts/setup.sh --test installs clang-tidy.
# Usage: scripts/tidy.sh [BUILD_DIR]   (default: build, as scripts/build.sh leaves it)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
source scripts/lib/clang-db.sh
start=$SECONDS
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clang_db "$build" "$work"
log=$work/log
status=0
run-clang-tidy -p "$work" -j "$(nproc)" -quiet "^$root/(app|bench|cli|core|fuzz|tests|ui)/" \
  >"$log" 2>&1 || status=$?
# Only the findings: not the command line and the count of suppressed warnings for every file.
sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -v -e '^clang-tidy' -e 'warnings generated\.$' || true
echo "clang-tidy: $(grep -c '^clang-tidy' "$log") files in $((SECONDS - start)) s"
exit "$status"
