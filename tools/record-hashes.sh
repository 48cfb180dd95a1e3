#!/usr/bin/env bash
# Writes each script's final state hash beside it (NAME.hash), as tests/determinism.sh checks it:
# run after a change of behaviour that a play should show, and read the diff before committing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
game=${1:-$here/build/ci/app/fashion-street}
shift || true
scripts=("$@")
[ ${#scripts[@]} -gt 0 ] || scripts=("$here"/tests/scripts/*.txt)
for script in "${scripts[@]}"; do
  [ -f "${script%.txt}.hash" ] || continue
  line=$("$game" --headless --prefs :memory: --seed 7 --state-hash --script "$script" 2>&1 >/dev/null |
         grep '^fashion-street: state hash ') || { echo "no state hash from $script" >&2; continue; }
  echo "${line#fashion-street: state hash }" >"${script%.txt}.hash"
done
