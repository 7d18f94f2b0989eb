#!/usr/bin/env bash
# Start-up of the program against the toolkit's floor, side by side: launches build/app/ocenium
# and build/bench/startup/startup_floor alternately N times (default 21) on a private Xvfb, each
# through startup_probe (time from process start to the main window mapped and painted, peak
# resident memory, CPU time), and prints the medians and their ratios.
# Then Open of a 20 by 20 table and four commands on it (ui_timings).
# Usage: bench/startup/run.sh [N] [BUILD_DIR]   (build the targets ocenium, startup_floor and
# startup_probe, and ui_timings, first; preferably in a Release build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-21}
build=$(cd "${2:-$root/build}" && pwd)
program=${PROGRAM:-$build/app/ocenium}  # PROGRAM= compares another build of it
floor=$build/bench/startup/startup_floor
probe=$build/bench/startup/startup_probe
for f in "$program" "$floor" "$probe"; do
  [ -x "$f" ] || {
    echo "missing $f: cmake --build $build --target ocenium startup_floor startup_probe" >&2
    exit 2
  }
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=SCRIPTDIR/../../scripts/xvfb.sh
. "$root/scripts/xvfb.sh"
start_xvfb 1280x1024x24 "$work"

# One launch of each first, so that both start with the libraries and fonts in the page cache.
"$probe" "$program" >/dev/null
"$probe" "$floor" >/dev/null
for _ in $(seq "$runs"); do
  "$probe" "$program" >>"$work/program"
  "$probe" "$floor" >>"$work/floor"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
p_ms=$(cut -d' ' -f1 "$work/program" | median)
f_ms=$(cut -d' ' -f1 "$work/floor" | median)
p_kb=$(cut -d' ' -f2 "$work/program" | median)
f_kb=$(cut -d' ' -f2 "$work/floor" | median)
p_cpu=$(cut -d' ' -f3 "$work/program" | median)
f_cpu=$(cut -d' ' -f3 "$work/floor" | median)
awk -v runs="$runs" -v pm="$p_ms" -v fm="$f_ms" -v pk="$p_kb" -v fk="$f_kb" \
  -v pc="$p_cpu" -v fc="$f_cpu" 'BEGIN {
  printf "runs: %d of each, alternating; medians\n", runs
  printf "%-10s %12s %12s %12s\n", "", "start-up", "peak RSS", "CPU time"
  printf "%-10s %9.1f ms %9.1f MB %9.1f ms\n", "ocenium", pm, pk / 1024, pc
  printf "%-10s %9.1f ms %9.1f MB %9.1f ms\n", "floor", fm, fk / 1024, fc
  printf "%-10s %12.3f %12.3f %12.3f\n", "ratio", pm / fm, pk / fk, pc / fc
}'

# Open of the largest table and commands on it, on the same display.
timings=$build/bench/startup/ui_timings
if [ -x "$timings" ]; then
  echo
  "$timings" 50
fi
