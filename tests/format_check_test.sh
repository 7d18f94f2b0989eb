#!/bin/sh
# scripts/check-format.sh reads every source of a tree, not what git lists: in a copy without
# .git, a misformatted file that no one has added yet fails it, and build trees do not count.
# Usage: format_check_test.sh SOURCE_DIR
set -eu
source_dir=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp "$source_dir/.clang-format" "$tree/"
mkdir -p "$tree/core" "$tree/build"
printf 'int Good() { return 1; }\n' >"$tree/core/good.cpp"
touch "$tree/build/CMakeCache.txt"
printf 'int  Generated( ){return 2;}\n' >"$tree/build/generated.cpp"

"$source_dir/scripts/check-format.sh" "$tree" >/dev/null 2>&1 || {
  echo "a clean tree failed (a build tree's file was read?)"
  exit 1
}
printf 'int  Bad( ){return 3;}\n' >"$tree/core/new file.h"
if out=$("$source_dir/scripts/check-format.sh" "$tree" 2>&1); then
  echo "an untracked misformatted file passed"
  exit 1
fi
case $out in
  *"new file.h"*) ;;
  *) echo "the report does not name the file: $out"; exit 1 ;;
esac
