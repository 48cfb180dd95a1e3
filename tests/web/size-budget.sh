#!/usr/bin/env bash
# The page's download stays small enough for a tablet on a school's network, as a host sends it
# (the brotli and gzip forms the build makes beside each file): the program at most 2 MB
# (700 KB gzip), the assets, packed plain so that the wire's compression works on them, at
# most 700 KB (250 KB gzip), and everything the page fetches at most 700 KB as brotli (the
# model's pictures go as their SVG, a tenth of their PNG's bytes). The
# music is no part of that first download: each tune is fetched when its area first plays, at
# most 320 KB each (a minute or more of mono MP3), 1.2 MB together.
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
check "fashion-street.data (the assets)" "$(size "$site/fashion-street.data")" 700000
check "fashion-street.data.gz" "$(size "$site/fashion-street.data.gz")" 250000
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
# The packager lists each packed file by name in the program's glue.
if grep -q '/assets/music/' "$site/fashion-street.js"; then
  echo "the music is packed into the first download" >&2
  status=1
fi
tunes=("$site"/music/*.mp3)
if [ ! -e "${tunes[0]}" ]; then
  echo "no music beside the page ($site/music)" >&2
  status=1
else
  total=0
  for tune in "${tunes[@]}"; do
    bytes=$(stat -c %s "$tune")
    check "music/$(basename "$tune")" "$bytes" 320000
    total=$((total + bytes))
  done
  check "the music together" "$total" 1200000
fi
exit $status
