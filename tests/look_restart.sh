#!/usr/bin/env bash
# Her look survives a restart: the first script chooses it, a second run of the game on the same
# preferences file finds it.  look_restart.sh GAME CHOOSE.txt KEPT.txt
set -euo pipefail
game=$1 choose=$2 kept=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --headless --prefs "$dir/preferences.db" --script "$choose"
"$game" --headless --prefs "$dir/preferences.db" --script "$kept"
