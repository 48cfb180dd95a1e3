#!/usr/bin/env bash
# Writes SQLite's amalgamation (sqlite3.c, sqlite3.h) into DIR, made from Debian's source package
# of the very sqlite3 the native build links (libsqlite3-dev's version, Debian's patches applied).
# apt-get source fetches it from the machine's own Debian archive with an apt state of its own,
# so the system's sources need no deb-src line and nothing else is touched.  web-sqlite.sh DIR
set -euo pipefail
out=$1
version=$(dpkg-query -W -f='${Version}' libsqlite3-dev)
if [ -f "$out/sqlite3.c" ] && [ "$(cat "$out/debian-version" 2>/dev/null)" = "$version" ]; then exit 0; fi
work="$out.work"
rm -rf "$work"
mkdir -p "$work/parts" "$work/lists/partial" "$work/cache/archives/partial" "$out"
# The binary archives the machine uses, as source archives.
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >>"$work/parts/machine.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/parts/$(basename "$f")"
done
apt=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$work/parts" -o "Dir::State::Lists=$work/lists"
     -o "Dir::Cache=$work/cache" -o "Debug::NoLocking=1" -o "APT::Sandbox::User=$(id -un)")
echo "fetching Debian's source of sqlite3 $version"
apt-get "${apt[@]}" -qq update
(cd "$work" && apt-get "${apt[@]}" -qq source --download-only "sqlite3=$version" 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
# apt checked the files against the archive's signed index; the upload's own signature needs a
# keyring of Debian's developers that the machine need not have.
(cd "$work" && dpkg-source --no-check -x sqlite3_*.dsc src >/dev/null)
mkdir "$work/src/bld"
(cd "$work/src/bld" && ../configure -q >/dev/null && make -s sqlite3.c >/dev/null)
cp "$work/src/bld/sqlite3.c" "$work/src/bld/sqlite3.h" "$out/"
echo "$version" >"$out/debian-version"
rm -rf "$work"
