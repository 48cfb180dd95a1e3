#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over the project's sources in BUILD's compile
# database and fails on a warning that tools/clang-tidy-known.txt does not list (file, check
# and message; no line numbers, so that edits around a known one leave it known).
# tools/check-tidy.sh BUILD [--update]: --update writes the list afresh instead.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tools/check-tidy.sh BUILD [--update]}
known=tools/clang-tidy-known.txt
out=$(mktemp)
trap 'rm -f "$out"' EXIT
mapfile -t files < <(git ls-files '*.cpp' | grep -E '^(src|app)/' | grep -v '^src/platform/web/' | grep -v '^app/web_main.cpp')
printf '%s\n' "${files[@]}" | xargs -P "${FS_TIDY_JOBS:-6}" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null |
  grep -E '^[^ ]+:[0-9]+:[0-9]+: warning: ' |
  sed -E "s|^$PWD/||; s|^([^:]+):[0-9]+:[0-9]+: warning: |\1: |" | sort -u >"$out" || true
if [ "${2:-}" = --update ]; then
  cp "$out" "$known"
  echo "$(wc -l <"$known") known warnings written to $known"
  exit 0
fi
new=$(comm -23 "$out" <(sort -u "$known"))
if [ -n "$new" ]; then
  echo "$new"
  echo "new clang-tidy warnings (above): mend them, or if one is wrong say why in .clang-tidy" >&2
  exit 1
fi
echo "no clang-tidy warnings beyond the $(wc -l <"$known") known ones"
