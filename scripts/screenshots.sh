#!/usr/bin/env bash
# Makes the README's pictures again: builds the programs (preset programs),
# captures the bytes they really send (tumbla's to a caller on a loopback
# link, dropmend's to the sysop's console in a pseudo-terminal), and renders
# each capture with ansilove, a code page 437 renderer (each erase spelled
# out in blanks and each backspace as a move back for it, as
# screenshot_capture.py says). The .ans captures
# stay beside the PNGs in docs/screenshots/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh screenshots
echo "Configuring (build/programs)..."
cmake --preset programs >/dev/null
echo "Building tumbla and dropmend..."
cmake --build build/programs --target tumbla dropmend -j"$(nproc)"

shots=docs/screenshots
mkdir -p "$shots"
echo "Capturing a call and a conversion..."
python3 scripts/screenshot_capture.py "$root/build/programs" "$root/samples" "$root/$shots"
for view in "$shots"/*.view.ans; do
  png=${view%.view.ans}.png
  ansilove -q -o "$png" "$view"
  rm "$view"
  echo "  $png"
done
