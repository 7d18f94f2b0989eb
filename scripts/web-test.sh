#!/usr/bin/env bash
# The web edition's tests: the page's TypeScript checked (tsc --noEmit), the shipped module under
# node against the native ocenium-cli on every estimates file of the tests, then the page end to
# end in headless Chromium (web/tests/). Builds the edition first when its sources are newer
# than the build. Ends with "N passed, N failed"; the status is non-zero on any failure.
# Usage: scripts/web-test.sh [NATIVE_BUILD_DIR]   (default build, with ocenium-cli built)
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
native=$(realpath "${1:-build}")
cli="$native/cli/ocenium-cli"
if [ ! -x "$cli" ]; then
  if [ -f "$native/build.ninja" ]; then
    cmake --build "$native" --target ocenium-cli >/dev/null || exit 1
  else
    echo "web-test: no $cli; build the program first (scripts/build.sh)" >&2
    exit 2
  fi
fi

# The npm packages exactly as locked (scripts/web.sh installs them too when it builds).
if [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund) || exit 1
fi

newest_source=$(find web/src web/build.mjs web/binding.cpp web/code_page_text_decoder.cpp core cli \
  -newer build-web/single/index.html -print -quit 2>/dev/null)
if [ ! -f build-web/single/index.html ] || [ -n "$newest_source" ]; then
  scripts/web.sh --build-only || exit 1
fi

passed=0
failed=0
count() {
  local log=$1 line
  line=$(grep -E '^[a-z]+: [0-9]+ passed, [0-9]+ failed$' "$log" | tail -1)
  if [ -z "$line" ]; then
    failed=$((failed + 1))
    return
  fi
  passed=$((passed + $(sed -E 's/.*: ([0-9]+) passed.*/\1/' <<<"$line")))
  failed=$((failed + $(sed -E 's/.* ([0-9]+) failed$/\1/' <<<"$line")))
}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# The types: each tsconfig a check of its own.
for config in tsconfig.json tsconfig.sw.json; do
  if (cd web && npx --no-install tsc -p "$config"); then
    passed=$((passed + 1)); echo "ok   tsc --noEmit -p web/$config"
  else
    failed=$((failed + 1)); echo "FAIL tsc --noEmit -p web/$config"
  fi
done

NODE_PATH="$root/web/node_modules" node web/tests/module.test.mjs build-web/wasm/web "$cli" | tee "$log"
count "$log"
NODE_PATH="$root/web/node_modules" node web/tests/browser.test.mjs build-web "$cli" 2>&1 | tee "$log" |
  grep -v '^\s*\(\[pid=\|<launch\|Browser logs\)'
count "$log"

echo "web-test: $passed passed, $failed failed"
[ "$failed" = 0 ]
