#!/usr/bin/env bash
# Installs the Debian packages listed in tools/packages.txt (or the list given) that are missing.
# As root it runs apt-get itself, showing its progress; otherwise it prints the one line to run
# and fails. Says nothing when every package is there.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
list=${1:-$here/packages.txt}
mapfile -t wanted < <(grep -v -e '^#' -e '^[[:space:]]*$' "$list")
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "installing ${#missing[@]} packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  echo "reading the package lists (apt-get update)"
  apt-get update -qq
  # apt's own lines (Get:, Unpacking, Setting up) show how far it is.
  apt-get install -y -q --no-install-recommends "${missing[@]}"
  echo "packages installed"
else
  echo "missing packages; run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
