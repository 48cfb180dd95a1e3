#!/usr/bin/env bash
# The page's download stays small enough for a tablet on a school's network: the program at most
# 2 MB (700 KB as a web host sends it, gzip) and the packed assets at most 400 KB. The music is no
# part of that first download: each tune is fetched when its area first plays, at most 320 KB each
# (a minute or more of mono MP3), 1.2 MB together.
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
