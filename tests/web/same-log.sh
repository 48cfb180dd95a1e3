#!/usr/bin/env bash
# Plays a script on the native program and on the WebAssembly one under node, with one seed:
# both must pass, with the same debug log, the same verdict and the same final state.
#   same-log.sh NATIVE-PROGRAM WEB-PROGRAM.js SCRIPT
set -euo pipefail
native=$1 web=$2 script=$3
if [ ! -x "$native" ]; then
  echo "no native program at $native (build the ci preset first: ./test does)" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
args=(--headless --prefs :memory: --seed 7 --state-hash --script "$script")
"$native" "${args[@]}" >"$out/native.log" 2>"$out/native.err" || { cat "$out/native.err" >&2; exit 1; }
# The 3.1.6 glue fetches its .wasm by itself; Node 20's own fetch would get in its way. The
# WebAssembly runs without tail calls, as in a browser that lacks them (Safari before 18.2).
node --no-experimental-fetch --no-experimental-wasm-return-call "$web" "${args[@]}" >"$out/web.log" 2>"$out/web.err" || {
  echo "the WebAssembly program failed:" >&2
  cat "$out/web.err" >&2
  exit 1
}
if ! cmp -s "$out/native.log" "$out/web.log"; then
  echo "the debug logs differ (native <, WebAssembly >):" >&2
  diff "$out/native.log" "$out/web.log" | head -20 >&2
  exit 1
fi
if ! cmp -s "$out/native.err" "$out/web.err"; then
  echo "the verdicts or final states differ (native <, WebAssembly >):" >&2
  diff "$out/native.err" "$out/web.err" | head -10 >&2
  exit 1
fi
echo "$(wc -l <"$out/web.log") log lines, $(grep -o 'state hash .*' "$out/web.err") on both"
