#!/usr/bin/env bash
# A 100-step turn of the charts window's first chart in the real window (turn_probe) on a
# private Xvfb with openbox, RUNS times (default 5), for a 20 x 20 and a 5 x 4 table.
# Usage: bench/chart/turn.sh [RUNS] [BUILD_DIR]   (build the target turn_probe first)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-5}
build=$(cd "${2:-$root/build}" && pwd)
probe=$build/bench/chart/turn_probe
[ -x "$probe" ] || { echo "missing $probe: cmake --build $build --target turn_probe" >&2; exit 2; }
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=SCRIPTDIR/../../scripts/xvfb.sh
. "$root/scripts/xvfb.sh"
start_xvfb 1280x1024x24 "$work"
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 0.5
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for _ in $(seq "$runs"); do "$probe" 100 20 20; done
for _ in $(seq "$runs"); do "$probe" 100 5 4; done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
