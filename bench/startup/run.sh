#!/usr/bin/env bash
# Start-up of the program against the toolkit's floor, side by side: launches build/app/ocenium
# and build/bench/startup/startup_floor alternately N times (default 21) on a private Xvfb, each
# through startup_probe (time from process start to the main window mapped and painted, peak
# resident memory, CPU time), and prints the medians and their ratios, also to the floor with
# its window as large as the main window's, and the same as markdown rows with the machine.
# Then Open of a 20 by 20 table and four commands on it (ui_timings).
# Usage: bench/startup/run.sh [N] [BUILD_DIR]   (build the targets ocenium, startup_floor and
# startup_probe, and ui_timings, first; preferably in a Release build). NO_TIMINGS=1 skips
# ui_timings.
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

# The floor twice: at its own size, and with its window as large as the main window's inside
# (691 x 580), which pays for as many pixels of window buffer.
main_size=691x580
# One launch of each first, so that all start with the libraries and fonts in the page cache.
"$probe" "$program" >/dev/null
"$probe" "$floor" >/dev/null
"$probe" "$floor" "$main_size" >/dev/null
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for _ in $(seq "$runs"); do
  "$probe" "$program" >>"$work/program"
  "$probe" "$floor" >>"$work/floor"
  "$probe" "$floor" "$main_size" >>"$work/floor_sized"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
medians() { # file -> "ms KiB cpu"
  echo "$(cut -d' ' -f1 "$1" | median) $(cut -d' ' -f2 "$1" | median) $(cut -d' ' -f3 "$1" | median)"
}
read -r p_ms p_kb p_cpu <<<"$(medians "$work/program")"
read -r f_ms f_kb f_cpu <<<"$(medians "$work/floor")"
read -r s_ms s_kb s_cpu <<<"$(medians "$work/floor_sized")"
cpu_model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
qt_version=$(sed -n 's/^#define QT_VERSION_STR "\(.*\)"/\1/p' \
  /usr/include/*/qt6/QtCore/qconfig.h 2>/dev/null | head -n 1)
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)
awk -v runs="$runs" -v pm="$p_ms" -v pk="$p_kb" -v pc="$p_cpu" -v fm="$f_ms" -v fk="$f_kb" \
  -v fc="$f_cpu" -v sm="$s_ms" -v sk="$s_kb" -v sc="$s_cpu" -v size="$main_size" 'BEGIN {
  printf "runs: %d of each, alternating; medians\n", runs
  printf "%-22s %12s %12s %12s\n", "", "start-up", "peak RSS", "CPU time"
  printf "%-22s %9.1f ms %9.1f MB %9.1f ms\n", "ocenium", pm, pk / 1024, pc
  printf "%-22s %9.1f ms %9.1f MB %9.1f ms\n", "floor", fm, fk / 1024, fc
  printf "%-22s %9.1f ms %9.1f MB %9.1f ms\n", "floor at " size, sm, sk / 1024, sc
  printf "%-22s %12.3f %12.3f %12.3f\n", "ratio to floor", pm / fm, pk / fk, pc / fc
  printf "%-22s %12.3f %12.3f %12.3f\n", "ratio to floor " size, pm / sm, pk / sk, pc / sc
  printf "\nThe same as rows of the table in bench/README.md:\n\n"
  printf "| ocenium | %.0f ms | %.1f MB | %.0f ms | %.2f, %.2f, %.2f (at %s: %.2f, %.2f, %.2f) |\n", \
    pm, pk / 1024, pc, pm / fm, pk / fk, pc / fc, size, pm / sm, pk / sk, pc / sc
  printf "| floor | %.0f ms | %.1f MB | %.0f ms | |\n", fm, fk / 1024, fc
  printf "| floor at %s | %.0f ms | %.1f MB | %.0f ms | |\n", size, sm, sk / 1024, sc
}'
echo
echo "machine: $(nproc) cores, $cpu_model; $(. /etc/os-release && echo "$PRETTY_NAME"); Qt ${qt_version:-?};" \
  "build type ${build_type:-?}; load average (1, 5, 15 min) ${load_before} before, ${load_after} after"

# Open of the largest table and commands on it, on the same display.
timings=$build/bench/startup/ui_timings
if [ -x "$timings" ]; then
  echo
  [ -z "${NO_TIMINGS:-}" ] && "$timings" 50
fi
