#!/usr/bin/env bash
# Plays a script in a real window under Xvfb: it must pass as it does headless, in a window.
#   window_script.sh GAME SCRIPT [WxH]
set -euo pipefail
game=$1 script=$2 size=${3:-1280x720}

out=$(mktemp -d)
xvfb_cleanup='rm -rf "$out"'
. "$(dirname "$0")/../../xvfb.sh"
start_xvfb "$size" "$out/x"

set +e
"$game" --script "$script" --prefs :memory: --window "$size" 2>"$out/stderr" >/dev/null
code=$?
set -e
cat "$out/stderr" >&2
if grep -q "running headless" "$out/stderr"; then
  echo "no window was opened" >&2
  exit 1
fi
exit $code
