#!/usr/bin/env bash
# A forgotten switch case, a missing return, a fall-through and a dropped [[nodiscard]] result
# each fail a build configured plainly (no warnings as errors), with the compiler of the build.
# Usage: warnings_probe_test.sh CXX_COMPILER
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$here" -B "$work" -G Ninja -DCMAKE_CXX_COMPILER="$1" >"$work/configure.log" 2>&1 || {
  cat "$work/configure.log"
  exit 1
}
passed=0
failed=0
# The clean program builds: the faults below are the only reason a probe fails.
if cmake --build "$work" --target probe_clean >"$work/clean.log" 2>&1; then
  passed=$((passed + 1))
else
  echo "FAILED: the probe without a planted fault does not build:"
  cat "$work/clean.log"
  failed=$((failed + 1))
fi
for fault in switch return-type implicit-fallthrough unused-result; do
  log="$work/$fault.log"
  if cmake --build "$work" --target "probe_${fault//-/_}" >"$log" 2>&1; then
    echo "FAILED: a planted $fault fault built"
    failed=$((failed + 1))
  elif grep -q -- "-Werror=$fault" "$log"; then
    echo "ok: $fault stops the build"
    passed=$((passed + 1))
  else
    echo "FAILED: the $fault probe failed for another reason:"
    cat "$log"
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
