#!/usr/bin/env bash
# Plays a script twice with the same seed: the debug log and the final state hash must be the
# same, and the hash the one committed beside the script (SCRIPT with .hash for .txt), so that
# a change of behaviour between commits shows.  determinism.sh GAME SCRIPT
set -euo pipefail
game=$1 script=$2
expected_file=${script%.txt}.hash
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for run in 1 2; do
  if ! "$game" --headless --prefs :memory: --seed 7 --state-hash --script "$script" >"$out/log$run" 2>"$out/err$run"; then
    cat "$out/err$run" >&2
    exit 1
  fi
  grep '^fashion-street: state hash ' "$out/err$run" >"$out/hash$run" || { echo "no state hash printed" >&2; exit 1; }
done
if ! cmp -s "$out/log1" "$out/log2"; then
  echo "the two runs' debug logs differ:" >&2
  diff "$out/log1" "$out/log2" | head -20 >&2
  exit 1
fi
if ! cmp -s "$out/hash1" "$out/hash2"; then
  echo "the two runs' final states differ: $(cat "$out/hash1") and $(cat "$out/hash2")" >&2
  exit 1
fi
hash=$(sed 's/^fashion-street: state hash //' "$out/hash1")
if [ ! -f "$expected_file" ]; then
  echo "no committed state hash: write $hash to $expected_file once the play is as it should be" >&2
  exit 1
fi
expected=$(tr -d '[:space:]' <"$expected_file")
if [ "$hash" != "$expected" ]; then
  echo "the final state is $hash, where $expected_file says $expected: the play changed" >&2
  exit 1
fi
echo "$(wc -l <"$out/log1") log lines and state hash $hash both times, as committed"
