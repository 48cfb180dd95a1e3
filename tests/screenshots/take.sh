#!/usr/bin/env bash
# Plays the game in a real window under Xvfb, takes a screenshot and checks that it shows the
# scene.  take.sh GAME CHECKER OUTPUT.png COLOUR [CHECKER-OPTIONS...] -- GAME-OPTIONS...
set -euo pipefail
game=$1 check=$2 out=$3 colour=$4
shift 4
checks=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do checks+=("$1"); shift; done
shift

. "$(dirname "$0")/../xvfb.sh"
start_xvfb 2560x1440 "$out"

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
