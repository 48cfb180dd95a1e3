#!/usr/bin/env bash
# The page's download stays small enough for a tablet on a school's network, as a host sends it
# (the brotli and gzip forms the build makes beside each file): the program at most 2 MB
# (700 KB gzip), the assets, packed plain so that the wire's compression works on them, at
# most 600 KB (150 KB gzip), and everything the page fetches at most 700 KB as brotli.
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
size() {
  [ -f "$1" ] || { echo "$1 is missing (the build makes it)" >&2; echo 999999999; return; }
  stat -c %s "$1"
}
check "fashion-street.wasm" "$(size "$site/fashion-street.wasm")" 2000000
check "fashion-street.wasm.gz" "$(size "$site/fashion-street.wasm.gz")" 700000
check "fashion-street.data (the assets)" "$(size "$site/fashion-street.data")" 600000
check "fashion-street.data.gz" "$(size "$site/fashion-street.data.gz")" 150000
# Each compressed form is the file's own: one left from an older build would be sent in its place.
for f in "$site"/*.br "$site"/*.gz; do
  plain=${f%.*}
  if [ ! -f "$plain" ] || [ "$f" -ot "$plain" ]; then
    echo "$f is older than $(basename "$plain"), or has no file" >&2
    status=1
  fi
done
total=0
for name in index.html fashion-street.js fashion-street.wasm fashion-street.data; do
  total=$((total + $(size "$site/$name.br")))
done
check "the page's download as brotli" "$total" 700000
exit $status
