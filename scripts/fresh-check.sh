#!/usr/bin/env bash
# Runs the README's commands as a newcomer would: in a throwaway minimal Debian root (debootstrap
# --variant=minbase, plus git), as root, from a clean clone of this repository's HEAD.
#
#   scripts/fresh-check.sh run     scripts/run.sh: reports whether the program's window came up on a
#                                  private Xvfb, and how long that took from the clone
#   scripts/fresh-check.sh test    scripts/test.sh (with CI=true, as CI runs it): its test summary,
#                                  exit status and time
#   scripts/fresh-check.sh both    run, then test in the same clone, then run again
#   scripts/fresh-check.sh web     scripts/web.sh: reports whether the page was served, and how long
#                                  that took from the clone
#
# Needs root (debootstrap, chroot, mounts) and the package archive. It installs on this machine
# only its own tools (debootstrap, Xvfb, xwininfo). The minimal root is made once and kept as a
# tarball in $FRESH_CACHE (default /var/cache/ocenium-fresh-check); delete it to make a new one.
# The archives are the ones this machine's apt uses (its sources are copied into the root), or
# the release alone from $FRESH_MIRROR. The work folder (logs and root) is kept when a check
# fails or with $FRESH_KEEP=1; mounts and processes are always ended.
# Slow (the test command takes half an hour or more), so it is not part of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

usage() { echo "usage: scripts/fresh-check.sh run|test|both|web" >&2; exit 2; }
[ $# -eq 1 ] || usage
case "$1" in run | test | both | web) mode=$1 ;; *) usage ;; esac
[ "$(id -u)" -eq 0 ] || { echo "fresh-check: needs root (debootstrap, chroot, mounts)" >&2; exit 2; }

suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
cache=${FRESH_CACHE:-/var/cache/ocenium-fresh-check}
tarball="$cache/$suite-minbase-git.tar"
run_timeout=${FRESH_RUN_TIMEOUT:-1800}
test_timeout=${FRESH_TEST_TIMEOUT:-5400}

# This machine's tools for the check itself (not the project's: those the scripts must install).
host_tools=()
command -v debootstrap >/dev/null || host_tools+=(debootstrap)
command -v Xvfb >/dev/null || host_tools+=(xvfb)
command -v xwininfo >/dev/null || host_tools+=(x11-utils)
if [ "${#host_tools[@]}" -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${host_tools[@]}"
fi

# The main archive of this machine's apt sources: a deb822 file's URIs, or a one-line entry.
archive_mirror() {
  local uri
  uri=$(grep -hsE '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}' |
        grep -v -- '-security' | head -n 1 || true)
  [ -n "$uri" ] ||
    uri=$(grep -hsE '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
          awk '{print $2}' | grep -v -- '-security' | head -n 1 || true)
  echo "$uri"
}

make_tarball() {
  local mirror=${FRESH_MIRROR:-$(archive_mirror)}
  [ -n "$mirror" ] || { echo "fresh-check: no Debian archive found; set FRESH_MIRROR" >&2; exit 2; }
  local tmp
  tmp=$(mktemp -d /var/tmp/ocenium-debootstrap.XXXXXX)
  echo "fresh-check: making a minimal $suite root (once; kept in $tarball)"
  debootstrap --variant=minbase --include=git "$suite" "$tmp/root" "$mirror" \
    >"$tmp/debootstrap.log" 2>&1 || {
    tail -n 20 "$tmp/debootstrap.log" >&2
    rm -rf "$tmp"
    exit 1
  }
  mkdir -p "$cache"
  tar -C "$tmp/root" -cf "$tarball.part" .
  mv "$tarball.part" "$tarball"
  rm -rf "$tmp"
}
[ -f "$tarball" ] || make_tarball

work=""
display=""
root=""
pids=()
cleanup() {
  local pid
  # Whatever still runs inside the root was started by this check: end it by its id.
  if [ -n "$root" ]; then
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
      [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null || true
    done
  fi
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "$root" ] && mountpoint -q "$root"; then
    umount -R -l "$root" || true
  fi
  if [ -n "$work" ]; then
    if [ "${FRESH_KEEP:-0}" = 1 ]; then echo "fresh-check: kept $work"; else rm -rf "$work"; fi
  fi
  work=""
  root=""
  pids=()
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A new root from the tarball: a mount point of its own (the tests' mount namespaces need one),
# with /proc, /sys, /dev and a fresh /dev/shm, the machine's name resolution, and a clean clone
# of HEAD in /root/ocenium.
new_root() {
  work=$(mktemp -d /var/tmp/ocenium-fresh-check.XXXXXX)
  root="$work/root"
  mkdir "$root"
  tar -C "$root" -xf "$tarball"
  mount --bind "$root" "$root"
  mount --make-private "$root"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  # This machine's network, as any new machine of it has it: the certificate authorities it
  # trusts beside Debian's (a registry reached through a proxy of its own, say), which the
  # root's ca-certificates adds when a package brings it in, and npm's global settings.
  if [ -d /usr/local/share/ca-certificates ]; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
  fi
  [ -f /etc/npmrc ] && cp /etc/npmrc "$root/etc/npmrc"
  # The archives this machine's apt uses, its updates and security suites included, as on an
  # installed Debian (debootstrap's root knows only the release itself).
  if [ -z "${FRESH_MIRROR:-}" ]; then
    rm -f "$root/etc/apt/sources.list"
    [ -f /etc/apt/sources.list ] && cp /etc/apt/sources.list "$root/etc/apt/"
    find /etc/apt/sources.list.d -maxdepth 1 \( -name '*.sources' -o -name '*.list' \) \
      -exec cp {} "$root/etc/apt/sources.list.d/" \;
  fi
  git clone -q --no-local "$repo" "$root/root/ocenium"
  # The cached root's packages are those of the day it was made; a new machine has today's.
  # Brought up to the archive first, so that a failure that only today's packages show (a
  # library that changed under the sanitizers, say) shows here too. The package lists are
  # dropped again: a new machine has none until the scripts ask apt for them.
  echo "fresh-check: bringing the root's packages up to the archive"
  in_root chroot "$root" /bin/bash -c 'apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get -y -q dist-upgrade &&
    apt-get clean && rm -rf /var/lib/apt/lists/*' >"$work/refresh.log" 2>&1 || {
    tail -n 20 "$work/refresh.log" >&2
    exit 1
  }
  grep -hE '^[0-9]+ upgraded' "$work/refresh.log" || true
}

# A command inside the root, with a plain environment such as a new login's.
in_root() {
  env -i HOME=/root LANG=C.UTF-8 TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    "$@"
}

# until_ready LOG READY ENV... -- COMMAND: runs the shell COMMAND in the root's clone with the
# variables ENV, its output in $work/LOG.log, and calls READY every second until it succeeds,
# the command ends or $run_timeout passes; then ends the command. Sets elapsed to the seconds
# it took, or to "" when READY never succeeded, and waited to the seconds waited.
until_ready() {
  local log=$1 ready=$2 started run_pid environment=()
  shift 2
  while [ "$1" != -- ]; do environment+=("$1"); shift; done
  shift
  started=$(date +%s)
  elapsed=""
  in_root "${environment[@]}" setsid chroot "$root" /bin/bash -c "cd /root/ocenium && $1" \
    >"$work/$log.log" 2>&1 &
  run_pid=$!
  # Ended by this script: no job report of its death.
  disown "$run_pid"
  while kill -0 "$run_pid" 2>/dev/null; do
    if "$ready"; then
      elapsed=$(($(date +%s) - started))
      break
    fi
    if [ $(($(date +%s) - started)) -gt "$run_timeout" ]; then break; fi
    sleep 1
  done
  # setsid made the command the leader of its own process group: end the group.
  kill -- "-$run_pid" 2>/dev/null || true
  waited=$(($(date +%s) - started))
}

window_up() { DISPLAY="$display" xwininfo -root -tree 2>/dev/null | grep -q '"Оцениум"'; }

# scripts/run.sh in the root, its window on a private Xvfb of this machine whose socket the root
# shares; the program is ended once its window "Оцениум" is seen. $1 names the log.
check_run() {
  local name=$1 display_file
  if [ -z "$display" ]; then
    display_file="$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" \
      2>"$work/xvfb.log" &
    pids+=("$!")
    for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
    display=":$(head -n 1 "$display_file")"
    mkdir -p "$root/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
  fi
  until_ready "$name" window_up DISPLAY="$display" -- scripts/run.sh
  if [ -n "$elapsed" ]; then
    echo "fresh-check $name: the window \"Оцениум\" came up after $elapsed s (log: $work/$name.log)"
    grep -hE 'newly installed|^Need to get' "$work/$name.log" || true
    return 0
  fi
  echo "fresh-check $name: FAILED, no window after $waited s; the end of its log:" >&2
  tail -n 30 "$work/$name.log" >&2
  return 1
}

# The page scripts/web.sh serves, fetched from here: the root shares this machine's network.
web_port=${FRESH_WEB_PORT:-8097}
page_served() {
  python3 -c "import sys, urllib.request; sys.exit(0 if 'Оцениум' in urllib.request.urlopen('http://127.0.0.1:$web_port/', timeout=2).read().decode() else 1)" 2>/dev/null
}

# scripts/web.sh in the root; the server is ended once the page has come.
check_web() {
  until_ready web page_served -- "scripts/web.sh --port $web_port"
  if [ -n "$elapsed" ]; then
    echo "fresh-check web: the page was served after $elapsed s (log: $work/web.log)"
    grep -hE 'newly installed|^Need to get|^added [0-9]+ packages' "$work/web.log" || true
    return 0
  fi
  echo "fresh-check web: FAILED, no page after $waited s; the end of its log:" >&2
  tail -n 30 "$work/web.log" >&2
  return 1
}

# .ci/run (the README's test command) in the root, with CI set as CI sets it.
check_test() {
  local started status=0 elapsed
  started=$(date +%s)
  in_root CI=true timeout "$test_timeout" chroot "$root" /bin/bash -c 'cd /root/ocenium && bash .ci/run' \
    >"$work/test.log" 2>&1 || status=$?
  elapsed=$(($(date +%s) - started))
  echo "fresh-check test: exit $status after $((elapsed / 60)) min $((elapsed % 60)) s (log: $work/test.log)"
  grep -hE 'newly installed|^Need to get|tests passed|tests failed|Total Test time' \
    "$work/test.log" || true
  sed -n '/^== stage times/,$p' "$work/test.log" | grep -E '^(==|  )' || true
  if [ "$status" -ne 0 ]; then
    grep -E '^\s+[0-9]+ - |\*\*\*Failed|\(Failed\)|Not Run' "$work/test.log" | tail -n 30 >&2 || true
    return 1
  fi
  grep -E '\(Skipped\)|\*\*\*Skipped' "$work/test.log" || true
}

new_root
result=0
case "$mode" in
  run) check_run run || result=1 ;;
  test) check_test || result=1 ;;
  web) check_web || result=1 ;;
  # One clone: the run command first, then the tests in the folder it configured, then the run
  # command again in the folder the tests used.
  both) { check_run run && check_test && check_run run-after-tests; } || result=1 ;;
esac
[ "$result" -eq 0 ] || FRESH_KEEP=1
exit "$result"
