#!/usr/bin/env bash
# Plays a photo script with a pictures folder of its own, so that no run touches the user's:
#   photos.sh GAME SCRIPT [SEED_FOLDER] [draw|full-disk|no-folder]
# XDG_PICTURES_DIR is a fresh temporary folder ("Fashion Street" in it holds a copy of
# SEED_FOLDER when one is given); with "draw" the run draws off screen, so a photo can be taken.
# "full-disk" draws too, with the pictures folder on a 64 KiB tmpfs filled to the brim (as root;
# skipped with exit code 77 where the machine cannot mount one); "no-folder" draws with no
# pictures folder at all, the preferences being in memory.
set -euo pipefail
game=$1 script=$2 seed=${3:-} mode=${4:-}
tmp=$(mktemp -d)
mounted=
trap '[ -n "$mounted" ] && umount "$mounted"; rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_PICTURES_DIR="$tmp/Pictures"
mkdir -p "$HOME" "$XDG_PICTURES_DIR"
if [ "$mode" = full-disk ]; then
  if ! why=$(mount -t tmpfs -o size=64k tmpfs "$XDG_PICTURES_DIR" 2>&1); then
    why=${why%%$'\n'*}
    echo "skipped: no 64 KiB tmpfs to fill on this machine (${why:-mount not allowed})"
    exit 77
  fi
  mounted=$XDG_PICTURES_DIR
  mkdir -p "$XDG_PICTURES_DIR/Fashion Street"
  dd if=/dev/zero of="$XDG_PICTURES_DIR/fill" bs=1k 2>/dev/null || true
fi
if [ "$mode" = no-folder ]; then unset XDG_PICTURES_DIR; fi
if [ -n "$seed" ]; then
  mkdir -p "$XDG_PICTURES_DIR/Fashion Street"
  cp -p "$seed"/* "$XDG_PICTURES_DIR/Fashion Street/"
fi
args=(--headless --prefs :memory: --script "$script")
if [ -n "$mode" ]; then args+=(--screenshot "$tmp/last.png"); fi
if [ "$mode" != full-disk ]; then
  "$game" "${args[@]}"
  exit
fi
# The run passes its script; what it said is checked here, as the failed write's line names a
# temporary file of its own.
"$game" "${args[@]}" | tee "$tmp/out.txt"
if grep -q '^Photo kept' "$tmp/out.txt"; then
  echo "FAIL: a photo was said kept on a full disk"
  exit 1
fi
if ! grep -q '^Photo not taken: .*No space left on device' "$tmp/out.txt"; then
  echo "FAIL: no line says the photo was not taken for want of space"
  exit 1
fi
left=$(find "$XDG_PICTURES_DIR/Fashion Street" -mindepth 1 | wc -l)
if [ "$left" != 0 ]; then
  echo "FAIL: $left files left in the full pictures folder"
  exit 1
fi
