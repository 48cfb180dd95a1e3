#!/usr/bin/env bash
# A window run keeps the terminal for what a person must read: its debug lines go to debug.log
# beside the preferences (started afresh each run), and with --log-to-terminal to the terminal
# as well. Plays a short script in a real window under Xvfb.
set -euo pipefail
game=$1 script=$2

out=$(mktemp -d)
xvfb_cleanup='rm -rf "$out"'
. "$(dirname "$0")/../../xvfb.sh"
start_xvfb 1024x768 "$out/x"

fail() { echo "$*" >&2; exit 1; }
for terminal in no yes; do
  rm -f "$out/debug.log"
  flag=()
  [ $terminal = yes ] && flag=(--log-to-terminal)
  "$game" --script "$script" --prefs "$out/preferences.db" "${flag[@]}" >"$out/stdout" 2>"$out/stderr" ||
    { cat "$out/stderr" >&2; fail "the run failed"; }
  grep -q "running headless" "$out/stderr" && fail "no window was opened"
  [ -s "$out/debug.log" ] || fail "no debug.log beside the preferences"
  grep -qx -- "-----------------------Finish--------------------" "$out/debug.log" || fail "debug.log lacks the store's line"
  if [ $terminal = no ]; then
    [ ! -s "$out/stdout" ] || { head -5 "$out/stdout" >&2; fail "debug lines on the terminal"; }
  else
    grep -qx -- "-----------------------Finish--------------------" "$out/stdout" || fail "--log-to-terminal printed nothing"
  fi
  grep -q "debug log: $out/debug.log" "$out/stderr" || fail "the terminal does not say where the log is"
done
