#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and plays the installed program: it must find
# its installed assets, not the source tree it was built from.  install.sh BUILD-DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
DESTDIR="$tmp/dest" cmake --install "$build" --prefix /opt/fashion-street >/dev/null
root="$tmp/dest/opt/fashion-street"
# A scene that only the installed assets hold.
echo '{"objects": [{"name": "Installed"}]}' >"$root/share/fashion-street/assets/scenes/InstallCheck.json"
printf 'frames 2\nexpect-scene InstallCheck\nexpect-active Installed true\n' >"$tmp/play.txt"
cd "$tmp"
"$root/bin/fashion-street" --headless --prefs :memory: --scene InstallCheck --script "$tmp/play.txt"
"$root/bin/fashion-street" --headless --prefs :memory: --frames 3 --state-hash
