#!/bin/sh
# Every run path of every program and library, in the build tree and once installed, names
# only absolute folders or folders relative to $ORIGIN: an empty element or a relative one is
# the current folder (or a folder below it), from which the loader would take a planted library.
# Usage: run_paths_test.sh BUILD_DIR
set -eu
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

bad=0
checked=0
newline='
'
check_tree() {
  IFS=$newline  # file names may hold blanks
  for file in $(find "$1" -type f \( -perm -u+x -o -name '*.so*' \) ! -path '*/CMakeFiles/*'); do
    [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    checked=$((checked + 1))
    paths=$(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
    [ -n "$paths" ] || continue
    IFS=' '
    # Split at ':' keeping empty elements: a leading, trailing or doubled ':' is one.
    rest="$paths:"
    while [ -n "$rest" ]; do
      element=${rest%%:*}
      rest=${rest#*:}
      case $element in
        /* | '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
        *)
          echo "$file: run path [$paths] has the element '$element'"
          bad=1
          ;;
      esac
    done
    IFS=$newline
  done
  IFS=' '
}

check_tree "$build"
cmake --install "$build" --prefix "$stage/usr" >/dev/null
check_tree "$stage"
echo "$checked files checked"
[ "$checked" -gt 1 ] || { echo "no programs found"; exit 1; }
exit $bad
