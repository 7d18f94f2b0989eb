#!/usr/bin/env bash
# The web edition's budgets: builds the edition if needed (scripts/web.sh --build-only), then
# prints its size over the wire, cold load, analyses and chart redraw times (bench/web/bench.mjs).
# Usage: bench/web/run.sh [RUNS]   (default 7 loads each way)
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build-web/single/index.html ] || scripts/web.sh --build-only
node bench/web/bench.mjs build-web "${1:-7}"
