# Sourced by the tests that play in a real window. start_xvfb SIZE PREFIX starts an Xvfb of its
# own (a display number that no other run, nor a developer's X server, holds) with a screen of
# SIZE (WxH), exports DISPLAY and stops it when the script exits (running $xvfb_cleanup then
# too). PREFIX.display and PREFIX.xvfb.log are its files.
start_xvfb() {
  local size=$1 prefix=$2
  command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }
  # The file of an earlier run goes first: Xvfb's shell empties it only once it has started.
  rm -f "$prefix.display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$prefix.display" 2>"$prefix.xvfb.log" &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true; wait $xvfb_pid 2>/dev/null || true; ${xvfb_cleanup:-}' EXIT
  for _ in $(seq 100); do
    [ -s "$prefix.display" ] && break
    kill -0 $xvfb_pid 2>/dev/null || { cat "$prefix.xvfb.log" >&2; exit 1; }
    sleep 0.05
  done
  [ -s "$prefix.display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$prefix.display")"
  # In a sanitizer build the system's GL driver and D-Bus library leave a few allocations at
  # exit that are not ours; the game's own code is leak-checked by its test programs.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}
