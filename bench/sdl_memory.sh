#!/usr/bin/env bash
# Peak memory of the game in a real window (under Xvfb) from Home through a Beach Wear visit,
# and the wall time of that whole run. Fails when the peak resident set is over the budget
# (150 MiB unless FS_MEMORY_BUDGET_KIB says otherwise).
#
#   bench/sdl_memory.sh [path/to/fashion-street]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/default/app/fashion-street}
budget_kib=${FS_MEMORY_BUDGET_KIB:-153600}
[[ -x $program ]] || { echo "no program at $program (build the target fashion-street first)" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "needs GNU time (apt-get install time)" >&2; exit 2; }
work=$(mktemp -d)
xvfb_cleanup='rm -rf "$work"'
source tests/xvfb.sh
start_xvfb 1280x720 "$work/x"

/usr/bin/time -v "$program" --prefs :memory: --script tests/screenshots/store_visit.txt \
  >/dev/null 2>"$work/time"
peak=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$work/time")
wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time")
echo "peak resident memory: $((peak / 1024)) MiB (budget $((budget_kib / 1024)) MiB); wall time $wall"
[ "$peak" -le "$budget_kib" ]
