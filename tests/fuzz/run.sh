#!/usr/bin/env bash
# Fuzzes the scene loader and the game's behaviours with libFuzzer (clang), seeded with the
# game's own scenes: any input must give a scene or a list of errors, and a scene that loads
# runs a few frames. A crash or sanitizer report fails the run.
#   tests/fuzz/run.sh [seconds]      (default 60)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined "-DFS_SOURCE_DIR=\"$top\"" "-I$top/src")
sources=("$top"/src/platform/core/*.cpp "$top"/src/platform/tween/*.cpp "$top"/src/support/*.cpp
         "$top"/src/scenes/*.cpp "$top"/src/loading/*.cpp "$top/tests/fuzz/scene_file_fuzz.cpp")
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -I{} sh -c 'clang++ "$@" -c "{}" -o "'"$work"'/$(echo "{}" | md5sum | cut -c1-12).o"' _ "${flags[@]}"
clang++ -fsanitize=fuzzer,address,undefined "$work"/*.o -lsqlite3 -o "$work/fuzz"
mkdir -p "$work/corpus"
cp "$top"/assets/scenes/*.json "$work/corpus/"
rm -f "$work/corpus/build.json"
cd "$work"
./fuzz -max_total_time="$seconds" -dict="$top/tests/fuzz/scene.dict" -max_len=131072 -rss_limit_mb=4096 corpus
