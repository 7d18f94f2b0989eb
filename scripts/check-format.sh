#!/usr/bin/env bash
# Fails when a C++ source file differs from what clang-format makes of it: every *.cpp and *.h
# in the tree, whether git knows it yet or not, and without git at all (a release tarball).
# Build trees (any folder holding a CMakeCache.txt) and hidden folders are not ours to check.
# Usage: scripts/check-format.sh [TREE]   (default: this repository; .clang-format from TREE)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
mapfile -d '' files < <(find . \( -name '.?*' -o -type d -exec test -e '{}/CMakeCache.txt' \; \) -prune \
  -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${#files[@]}" = 0 ]; then
  echo "check-format: no C++ sources under $(pwd)" >&2
  exit 2
fi
status=0
clang-format --dry-run --Werror "${files[@]}" || status=$?
echo "check-format: ${#files[@]} files"
exit "$status"
