#!/usr/bin/env bash
# Fuzzes with libFuzzer (clang) under the address and undefined-behaviour sanitizers, each target
# for the given time, starting from its committed corpus (tests/fuzz/corpus/TARGET):
#   scene_file   any bytes as a scene file give a scene or a list of errors, and a scene that
#                loads runs a few frames of the game's behaviours (the game's scenes are seeds too);
#   preferences  any bytes as the preferences file and its journal are opened, read and written,
#                and what the store said it saved is there at the next opening.
# A crash, a sanitizer report or a lost write fails the run; the input that did it is kept in
# build/fuzz/found/ (add it to the target's corpus once mended: ./test plays the corpus).
#   tests/fuzz/run.sh [seconds per target] [target…]     (default 60 s, every target)
# FS_FUZZ_SEED fixes libFuzzer's seed, so that a run (CI's) tries the same inputs every time.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene_file preferences)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
found="$top/build/fuzz/found"
mkdir -p "$found"
for target in "${targets[@]}"; do
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # New inputs go to a scratch copy: the committed corpus changes only by hand.
  cp "$top/tests/fuzz/corpus/$target"/* "$work/"
  extra=()
  [ -n "${FS_FUZZ_SEED:-}" ] && extra+=(-seed="$FS_FUZZ_SEED")
  case $target in
    scene_file) cp "$top"/assets/scenes/*.json "$work/"
                extra+=(-dict="$top/tests/fuzz/scene.dict" -max_len=131072) ;;
    preferences) extra+=(-max_len=65536) ;;
  esac
  echo "fuzzing $target for $seconds s"
  "$top/build/fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=60 \
    -print_final_stats=1 -artifact_prefix="$found/$target-" "${extra[@]}" "$work"
  rm -rf "$work"
done
