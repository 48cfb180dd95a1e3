#!/usr/bin/env bash
# Plays the game in a real window under Xvfb, takes a screenshot and checks that it shows the
# scene.  take.sh GAME CHECKER OUTPUT.png COLOUR [CHECKER-OPTIONS...] -- GAME-OPTIONS...
set -euo pipefail
game=$1 check=$2 out=$3 colour=$4
shift 4
checks=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do checks+=("$1"); shift; done
shift

command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }
# A display number of our own: another run (or a developer's X server) may hold the usual ones.
# The file of an earlier run goes first: Xvfb's shell empties it only once it has started.
rm -f "$out.display"
Xvfb -displayfd 3 -screen 0 2560x1440x24 -nolisten tcp 3>"$out.display" 2>"$out.xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -s "$out.display" ] && break
  kill -0 $xvfb 2>/dev/null || { cat "$out.xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$out.display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$out.display")"

# In a sanitizer build the system's GL driver and D-Bus library leave a few allocations at exit
# that are not ours; the game's own code is leak-checked by its test programs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

rm -f "$out"
set +e
"$game" --prefs :memory: --screenshot "$out" "$@" 2>"$out.stderr"
code=$?
set -e
cat "$out.stderr" >&2
[ $code -eq 0 ] || { echo "the game ended with $code" >&2; exit 1; }
if grep -q "running headless" "$out.stderr"; then
  echo "no window was opened" >&2
  exit 1
fi
"$check" "$out" --colour "$colour" "${checks[@]}"
