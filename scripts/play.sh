#!/usr/bin/env bash
# Builds tumbla and plays a local game as the bundled sample caller, in a
# fresh door directory each time (a second run the same day is a new game).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
echo "Configuring (build/programs)..."
cmake --preset programs
echo "Building tumbla and dropmend..."
cmake --build build/programs --target tumbla dropmend -j"$(nproc)"
# The door's own directory holds its player file and log, as on a BBS.
door=$(mktemp -d "$root/build/sample-door.XXXXXX")
cp samples/door/tumbla.cfg "$door/"
echo "A new game for JOHN SAMPLE in $door"
sleep 1
cd "$door"
status=0
"$root/build/programs/game/tumbla" "$root/samples/caller" "$door" || status=$?
echo
echo "The player file is $door/tumbla.dat (exit code $status)."
exit "$status"
