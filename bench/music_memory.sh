#!/usr/bin/env bash
# Peak resident memory of the game in a real window (under Xvfb) with its sound through SDL's
# disk driver, through the four music areas in turn (bench/music_areas.txt): what the kept tunes
# cost. Prints the figure and the bytes of sound written.
#
#   bench/music_memory.sh [path/to/fashion-street]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/ci/app/fashion-street}
[[ -x $program ]] || { echo "no program at $program (build the target fashion-street first)" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "needs GNU time (apt-get install time)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "needs Xvfb (apt-get install xvfb)" >&2; exit 2; }

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" SDL_DISKAUDIODELAY=0 \
  /usr/bin/time -v "$program" --prefs :memory: --script bench/music_areas.txt >/dev/null 2>"$work/time"
peak=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$work/time")
echo "peak resident memory through the four music areas: $((peak / 1024)) MiB;" \
  "sound written: $(stat -c %s "$work/sound.raw") bytes"
