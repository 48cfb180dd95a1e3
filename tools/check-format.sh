#!/usr/bin/env bash
# Fails when a C++ source of the project is not as clang-format (.clang-format) writes it.
# tools/check-format.sh [--fix]: --fix formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -E '^(src|app|tests|bench)/')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "the files above are not as clang-format writes them: tools/check-format.sh --fix" >&2
  exit 1
fi
echo "${#files[@]} sources as clang-format writes them"
