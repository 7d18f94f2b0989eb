# Sourced by scripts that need a private X display (bash):
#   start_xvfb SCREEN WORK_DIR
# starts an Xvfb of its own on the display number Xvfb chooses (-displayfd), with a SCREEN such
# as 1280x1024x24, its log in WORK_DIR/xvfb.log; waits up to ten seconds for it, exports DISPLAY
# and sets xvfb_pid, which the caller stops (kill "$xvfb_pid") when it is done.
start_xvfb() {
  local screen=$1 work=$2
  Xvfb -displayfd 5 -screen 0 "$screen" -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || {
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    return 1
  }
  export DISPLAY=":$(head -n 1 "$work/display")"
  unset QT_QPA_PLATFORM
}
