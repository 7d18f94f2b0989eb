#!/bin/sh
# The core's layers, as its folders and libraries show them: a file includes from its own layer
# and the ones below it only, the core includes no Qt, and the window none of the teacher's
# tools. A header-only include running back up links fine, so the includes themselves are read.
# Usage: core_layers_test.sh SOURCE_DIR
set -eu
cd "$1"

# Each layer with the layers it may include, its own first.
allowed() {
  case $1 in
    numbers) echo "numbers" ;;
    document) echo "document numbers" ;;
    model) echo "model document numbers" ;;
    analyses) echo "analyses model document numbers" ;;
    teaching) echo "teaching analyses model document numbers" ;;
    *) return 1 ;;
  esac
}

bad=0
for file in core/*; do
  [ -d "$file" ] || [ "$file" = core/CMakeLists.txt ] && continue
  echo "$file: every source of the core belongs to a layer's folder" >&2
  bad=1
done
for folder in core/*/; do
  layer=$(basename "$folder")
  if ! layers=$(allowed "$layer"); then
    echo "$folder: not a layer (numbers, document, model, analyses, teaching)" >&2
    bad=1
    continue
  fi
  for file in "$folder"*.h "$folder"*.cpp; do
    [ -e "$file" ] || continue
    for used in $(sed -n 's|^#include "core/\([a-z_]*\)/.*|\1|p' "$file" | sort -u); do
      case " $layers " in
        *" $used "*) ;;
        *)
          echo "$file: the $layer layer includes from core/$used/" >&2
          bad=1
          ;;
      esac
    done
    if grep -q '^#include <Q' "$file"; then
      echo "$file: Qt in the core" >&2
      bad=1
    fi
  done
done
for file in $(find ui app -name '*.h' -o -name '*.cpp'); do
  if grep -q '^#include "core/teaching/' "$file"; then
    echo "$file: the window includes a teacher's tool" >&2
    bad=1
  fi
done
[ "$bad" = 0 ] && echo "core layers: every include runs down"
exit "$bad"
