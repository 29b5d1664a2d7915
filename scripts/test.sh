#!/usr/bin/env bash
# Builds everything and runs every test: unit, screen and end-to-end tests,
# again under AddressSanitizer and UndefinedBehaviorSanitizer, then each
# fuzz target for a short, fixed number of runs.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" test
jobs=$(nproc)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUMBLA_TESTS=ON -DTUMBLA_BENCH=ON >/dev/null
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && ctest --output-on-failure -j"$jobs")

cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DTUMBLA_TESTS=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" >/dev/null
cmake --build "$root/build-sanitize" -j"$jobs"
(cd "$root/build-sanitize" && ctest --output-on-failure -j"$jobs")

if command -v clang++ >/dev/null; then
  CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUMBLA_TESTS=OFF -DTUMBLA_FUZZ=ON >/dev/null
  cmake --build "$root/build-fuzz" -j"$jobs"
  for target in "$root"/tests/fuzz/*.cpp; do
    [ -e "$target" ] || continue
    name=$(basename "$target" .cpp)
    echo "fuzz: $name"
    "$root/build-fuzz/$name" -runs=20000 -seed=1 -max_len=4096 >/dev/null 2>"$root/build-fuzz/$name.log" || {
      cat "$root/build-fuzz/$name.log"; exit 1; }
  done
fi
echo "All tests passed."
