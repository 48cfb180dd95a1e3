#!/usr/bin/env bash
# Plays a script in a real window under Xvfb: it must pass as it does headless, in a window.
#   window_script.sh GAME SCRIPT [WxH]
set -euo pipefail
game=$1 script=$2 size=${3:-1280x720}

command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }
out=$(mktemp -d)
# A display number of our own: another run (or a developer's X server) may hold the usual ones.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -rf "$out"' EXIT
for _ in $(seq 100); do
  [ -s "$out/display" ] && break
  kill -0 $xvfb 2>/dev/null || { cat "$out/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$out/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$out/display")"
# As in tests/screenshots/take.sh: the system's GL driver leaves a few allocations at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

set +e
"$game" --script "$script" --prefs :memory: --window "$size" 2>"$out/stderr" >/dev/null
code=$?
set -e
cat "$out/stderr" >&2
if grep -q "running headless" "$out/stderr"; then
  echo "no window was opened" >&2
  exit 1
fi
exit $code
