#!/usr/bin/env bash
# Fuzzes the scene-file loader with libFuzzer (clang), seeded with the game's own scenes.
# Any input must give a scene or a list of errors; a crash or sanitizer report fails the run.
#   tests/fuzz/run.sh [seconds]      (default 60)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -DFS_SOURCE_DIR="\"$top\"" -I"$top/src" \
  "$top/tests/fuzz/scene_file_fuzz.cpp" "$top"/src/platform/core/*.cpp -lsqlite3 -o "$work/fuzz"
mkdir -p "$work/corpus"
cp "$top"/assets/scenes/*.json "$work/corpus/"
cd "$work"
./fuzz -max_total_time="$seconds" -dict="$top/tests/fuzz/scene.dict" -max_len=4096 corpus
