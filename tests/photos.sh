#!/usr/bin/env bash
# Plays a photo script with a pictures folder of its own, so that no run touches the user's:
#   photos.sh GAME SCRIPT [SEED_FOLDER] [draw]
# XDG_PICTURES_DIR is a fresh temporary folder ("Fashion Street" in it holds a copy of
# SEED_FOLDER when one is given); with "draw" the run draws off screen, so a photo can be taken.
set -euo pipefail
game=$1 script=$2 seed=${3:-} draw=${4:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_PICTURES_DIR="$tmp/Pictures"
mkdir -p "$HOME" "$XDG_PICTURES_DIR"
if [ -n "$seed" ]; then
  mkdir -p "$XDG_PICTURES_DIR/Fashion Street"
  cp -p "$seed"/* "$XDG_PICTURES_DIR/Fashion Street/"
fi
args=(--headless --prefs :memory: --script "$script")
if [ "$draw" = draw ]; then args+=(--screenshot "$tmp/last.png"); fi
"$game" "${args[@]}"
