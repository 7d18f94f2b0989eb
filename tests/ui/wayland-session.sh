#!/usr/bin/env bash
# Runs a command inside a private Wayland session: a headless weston compositor of its own
# (no screen, no input devices) with its own runtime folder and socket. The command runs with
# WAYLAND_DISPLAY set and Qt on its Wayland platform; the compositor is stopped by its PID when
# the command ends, and the command's exit status is the script's.
#
#   wayland-session.sh [--size WxH] [--] COMMAND [ARG]...
set -euo pipefail

size=1366x768
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size="$2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done

work=$(mktemp -d)
chmod 700 "$work"
weston_pid=""
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export XDG_RUNTIME_DIR="$work"
socket=ocenium-wayland
weston --backend=headless-backend.so --socket="$socket" --width="${size%x*}" \
  --height="${size#*x}" --idle-time=0 --no-config >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [ -S "$work/$socket" ] && break
  if ! kill -0 "$weston_pid" 2>/dev/null; then
    echo "wayland-session.sh: weston did not start:" >&2
    cat "$work/weston.log" >&2
    exit 1
  fi
  sleep 0.05
done
[ -S "$work/$socket" ] || { echo "wayland-session.sh: no weston socket" >&2; exit 1; }

export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland
# A headless weston has a seat with no keyboard, on which Qt 6.4's Wayland text input crashes
# as soon as a line edit draws its cursor; a desktop session has a keyboard. Qt's own compose
# input context stands in.
export QT_IM_MODULE=compose
unset DISPLAY
status=0
"$@" || status=$?
exit "$status"
