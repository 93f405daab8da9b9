# shellcheck shell=bash
# Sourced by the scripts that run the real window on a virtual X server
# (the window tests in tests/window/, the window benchmarks in bench/). Sets up a scratch directory
# ($work, also the working directory), an Xvfb of 1280x1024 on a free display
# ($DISPLAY), and removes both, with the program if still running ($app_pid),
# on exit. Exits 77 (skipped) when Xvfb, xdotool or one of the tools named in
# $needed_tools is missing.

for tool in Xvfb xdotool ${needed_tools:-}; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Polls a command until it succeeds (up to about 10 s).
wait_for() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Xvfb picks a free display itself (-displayfd) and writes its number only
# once it accepts connections, so runs side by side never share a server: a
# number picked by the script could be taken by another run between the check
# and the start, and the check would then succeed against that other server.
# -noreset: an X server resets when its last client leaves, and a client that
# connects during the reset is turned away, as a window started just after the
# previous one closed would be.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
number=""
read -r -t 20 -u "$display_fd" number || true
exec {display_fd}<&-
if [ -z "$number" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
  echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1
fi
DISPLAY=":$number"
export DISPLAY

# What a failed test prints of the X server, to tell its faults from the program's.
display_report() {
  kill -0 "$xvfb_pid" 2>/dev/null && echo "Xvfb $DISPLAY is running" || echo "Xvfb $DISPLAY has ended"
  xdotool getdisplaygeometry >/dev/null 2>&1 && echo "the display answers" || echo "the display does not answer"
  cat "$work/xvfb.log"
}
# The program's palette file and logs stay in the scratch directory.
cd "$work" || exit 1

# Waits for the program's window and focuses it; sets wid. False when none came.
find_kurvex_window() {
  wid=""
  window_there() { wid=$(xdotool search --name '^Kurvex$' 2>/dev/null | head -1); [ -n "$wid" ]; }
  wait_for window_there || return 1
  xdotool windowfocus "$wid" 2>/dev/null
  return 0
}

# Waits up to $1 seconds for the program ($app_pid) to end. False while it
# still runs; else sets app_code to its exit code (and app_pid to nothing).
wait_app_end() {
  app_code=""
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && return 1
  wait "$app_pid"
  app_code=$?
  app_pid=""
  return 0
}

# Closes the program's window the way a window manager does (with the helper
# program $1) and waits up to 10 s for the program to end. False while it still
# runs; else sets closed_code to its exit code.
close_window() {
  closed_code=""
  "$1" "$wid"
  wait_app_end 10 || return 1
  closed_code=$app_code
  return 0
}
