#!/usr/bin/env bash
# The page's download stays small enough for a tablet on a school's network: the program at most
# 2 MB (700 KB as a web host sends it, gzip) and the packed assets at most 400 KB.
#   size-budget.sh SITE-FOLDER
set -euo pipefail
site=$1
status=0
check() {  # what, bytes, most
  if [ "$2" -gt "$3" ]; then
    echo "$1: $2 bytes, more than $3" >&2
    status=1
  else
    echo "$1: $2 bytes (at most $3)"
  fi
}
check "fashion-street.wasm" "$(stat -c %s "$site/fashion-street.wasm")" 2000000
check "fashion-street.wasm, gzip -9" "$(gzip -9 -c "$site/fashion-street.wasm" | wc -c)" 700000
check "fashion-street.data (the assets)" "$(stat -c %s "$site/fashion-street.data")" 400000
exit $status
