#!/usr/bin/env bash
# Start to quit of the headless program, and its peak memory: --help, and the workload scene
# (1,000 objects) for 101 frames.  start_headless.sh [PROGRAM]   (needs perf)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$here/build/ci/app/fashion-street-headless}
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
run() {
  local what=$1
  shift
  local peak
  /usr/bin/time -o "$tmp" -f '%M' "$game" "$@" >/dev/null 2>&1
  peak=$(tail -1 "$tmp")
  local wall
  wall=$(perf stat -r 30 -x, -e task-clock "$game" "$@" 2>&1 >/dev/null | awk -F, '/task-clock/ {printf "%.2f ms CPU", $1}')
  local elapsed
  elapsed=$(perf stat -r 30 "$game" "$@" 2>&1 >/dev/null | awk '/elapsed/ {printf "%.2f ms", $1 * 1000}')
  echo "$what: $elapsed start to quit ($wall), peak $((peak / 1024)).$(( (peak % 1024) * 10 / 1024 )) MiB"
}
echo "$(ldd "$game" | wc -l) shared objects bound before main"
run "--help" --help
run "workload, 101 frames" --headless --prefs :memory: --assets "$here/bench/assets" --scene Workload --frames 101
