#!/usr/bin/env bash
# What `cmake --install` leaves in a fresh prefix: the two programs, both
# manual pages (which man renders without a warning), the samples, the door
# scripts and the documents; and the installed dropmend converts the installed sample caller.
# Usage: install_test.sh BUILD_DIR VERSION
set -eu
build=$1
version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
for file in bin/tumbla bin/dropmend \
    share/man/man6/tumbla.6.gz share/man/man1/dropmend.1.gz \
    share/tumbla/tumbla.cfg share/tumbla/dropmend.cfg \
    share/tumbla/caller/DORINFO1.DEF share/tumbla/caller/DOOR.SYS \
    share/tumbla/league/tumbla-league.cfg share/tumbla/league/binkd.cfg \
    share/doc/tumbla/README.md share/doc/tumbla/CHANGELOG.md share/doc/tumbla/LICENSE \
    share/doc/tumbla/copyright share/doc/tumbla/changelog.gz; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; status=1; }
done
[ -x "$prefix/bin/tumbla" ] && [ -x "$prefix/bin/dropmend" ] || { echo "programs not executable"; status=1; }
# The door scripts of the host guides, as they are in doors/.
for script in "$(dirname "$0")"/../../doors/*; do
  installed=$prefix/share/tumbla/doors/$(basename "$script")
  [ -x "$installed" ] && cmp -s "$script" "$installed" || { echo "door script not installed: $installed"; status=1; }
done

for page in share/man/man6/tumbla.6.gz share/man/man1/dropmend.1.gz; do
  for width in 80 132; do
    warnings=$(MANWIDTH=$width man --warnings -l "$prefix/$page" 2>&1 >/dev/null || echo "man failed")
    [ -z "$warnings" ] || { echo "$page at $width columns: $warnings"; status=1; }
  done
done

# The installed programs name the project's version.
for program in tumbla dropmend; do
  "$prefix/bin/$program" --version | grep -q "^$program $version\$" ||
    { echo "$program --version does not say $version"; status=1; }
done

# The sample caller's DOOR.SYS becomes the DORINFO1.DEF tumbla reads.
node=$prefix/node
mkdir -p "$node/ra"
cp "$prefix/share/tumbla/caller/DOOR.SYS" "$prefix/share/tumbla/dropmend.cfg" "$node/"
(cd "$node" && PC_CONSOLE=none "$prefix/bin/dropmend" 0 ra /D) || { echo "dropmend on the sample: exit $?"; status=1; }
grep -q '^JOHN' "$node/ra/dorinfo1.def" 2>/dev/null || { echo "no DORINFO1.DEF for the sample caller"; status=1; }

# The installed league example, with this board's own key and folders,
# sends the board's first packet.
door=$prefix/door
mkdir -p "$door/out" "$door/in"
"$prefix/bin/tumbla" --league-keygen "$door" >/dev/null || { echo "tumbla --league-keygen: exit $?"; status=1; }
sed -e "s|^member  owl  [0-9a-f]*|member  owl  $(cat "$door/tumbla-league.pub")|" \
    -e "s|/var/spool/binkd/boxes/to-hub|out|" -e "s|/var/spool/binkd/boxes/from-hub|in|" \
    "$prefix/share/tumbla/league/tumbla-league.cfg" >"$door/tumbla-league.cfg"
sent=$("$prefix/bin/tumbla" --league-sync "$door" 2>&1) || { echo "league sync on the sample: $sent"; status=1; }
ls "$door/out"/owl-*.tlg >/dev/null 2>&1 || { echo "no packet from the league sample: $sent"; status=1; }

[ $status = 0 ] && echo "installed and checked in $prefix"
exit $status
