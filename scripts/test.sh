#!/usr/bin/env bash
# Builds everything and runs every test (core, windows offscreen, command line, fuzz replays,
# fault injection, the random session) twice: in build/ as the program ships, then in
# build-asan/ under AddressSanitizer and UndefinedBehaviorSanitizer, where any finding fails.
# Between the two, clang-tidy reads our sources (scripts/tidy.sh), clazy every Qt connect
# (scripts/clazy.sh), and the core and ocenium-cli are built and tested for arm64 and
# WebAssembly (scripts/cross-test.sh), and the web edition is built and tested under node and in
# headless Chromium (scripts/web-test.sh). A compiler warning fails any build.
# SANITIZERS=0 skips the second round, CROSS= (empty) the other processors.
# At the end, also after a failure, each stage's time is printed, so that a slow one shows.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
export WERROR=1

stages=()
summary() {
  local status=$?
  [ "${#stages[@]}" -gt 0 ] || return 0
  echo "== stage times (s)"
  printf '  %s\n' "${stages[@]}"
  [ "$status" -eq 0 ] || echo "== failed in the last stage listed (exit $status)"
}
trap summary EXIT
# stage NAME COMMAND...: runs the command and records its time under NAME.
stage() {
  local name=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  stages+=("$(printf '%-18s %5d' "$name" $((SECONDS - start)))$([ "$status" -eq 0 ] || echo "  FAILED")")
  return "$status"
}

stage build env SANITIZE=0 scripts/build.sh
stage tests bash -c 'cd build && ctest --output-on-failure --parallel "$1"' _ "$jobs"
stage clang-tidy scripts/tidy.sh build
stage clazy scripts/clazy.sh build
# The web edition: its module under node against ocenium-cli, its page in headless Chromium.
stage web scripts/web-test.sh build
cross="${CROSS-arm64 wasm}"
for target in $cross; do
  stage "cross $target" env CROSS="$target" scripts/cross-test.sh build
done
if [ "${SANITIZERS:-1}" != 0 ]; then
  stage "sanitizer build" env SANITIZE=1 scripts/build.sh
  stage "sanitizer tests" ctest --preset asan --parallel "$jobs"
fi
