#!/usr/bin/env bash
# Runs a command inside a private X session: an Xvfb of its own (the display number is Xvfb's
# choice), the openbox window manager and, with --atspi, a private D-Bus session bus with the
# accessibility bus. Everything started here is stopped again by its PID when the command ends;
# the command's exit status is the script's.
#
#   xsession.sh [--screen WxHxD] [--atspi] [--] COMMAND [ARG]...
set -euo pipefail

screen=1366x768x24
atspi=0
while [ $# -gt 0 ]; do
  case "$1" in
    --screen) screen="$2"; shift 2 ;;
    --atspi) atspi=1; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done

work=$(mktemp -d)
pids=()
cleanup() {
  # Last started, first stopped; each service runs in a process group of its own, which goes
  # with it (the accessibility bus launcher's own bus and registry).
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -TERM -- "-${pids[i]}" 2>/dev/null || kill -TERM "${pids[i]}" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Waits up to five seconds for a condition.
wait_for() {
  local tries=100
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    if [ "$tries" -le 0 ]; then
      echo "xsession.sh: timed out waiting for: $*" >&2
      return 1
    fi
    sleep 0.05
  done
}

setsid Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/display" \
  2>"$work/xvfb.log" &
pids+=($!)
wait_for test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"

# Qt reads the window manager's abilities when it connects: the manager must be up first.
setsid openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

if [ "$atspi" -eq 1 ]; then
  setsid dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" \
    >"$work/dbus.log" 2>&1 &
  pids+=($!)
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
  wait_for test -S "$work/bus"
  setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
  pids+=($!)
  wait_for dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
else
  unset DBUS_SESSION_BUS_ADDRESS
fi

export QT_QPA_PLATFORM=xcb
status=0
"$@" || status=$?
exit "$status"
