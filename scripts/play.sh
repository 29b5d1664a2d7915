#!/usr/bin/env bash
# Builds tumbla and plays a local game as the bundled sample caller.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUMBLA_TESTS=OFF >/dev/null
cmake --build "$root/build" --target tumbla dropmend -j"$(nproc)" >/dev/null
# The door's own directory holds its player file and log, as on a BBS.
door="$root/build/sample-door"
mkdir -p "$door"
cp "$root/samples/door/tumbla.cfg" "$door/"
cd "$door"
exec "$root/build/tumbla" "$root/samples/caller" "$door"
