#!/usr/bin/env bash
# Re-runs the scene, picture and music generators of tools/ into a temporary copy of the tree and fails
# when what they write differs from what is committed (a table edited, its output not re-made). The
# music is rendered again from its note tables (fluidsynth, lame: both give the same bytes each run),
# and its loops are checked as a player decodes them.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tar -C "$here" --exclude=./build --exclude=./.git -cf - assets tests tools | tar -C "$tmp" -xf -
for gen in "$here"/tools/*_scenes.py "$here"/tools/model_sprites.py "$here"/tools/music/make_music.py; do
  python3 "$gen" "$tmp" >/dev/null
done
python3 "$here"/tools/music/check_loop.py "$here/assets"
status=0
for dir in assets tests/scripts; do
  if ! diff -r -q "$here/$dir" "$tmp/$dir"; then
    status=1
  fi
done
if [ $status -ne 0 ]; then
  echo "the files above differ from what tools/*_scenes.py, tools/model_sprites.py and tools/music/make_music.py write:" \
    "run the generators and commit" >&2
  exit 1
fi
echo "every generated scene, script and tune is as its generator writes it"
