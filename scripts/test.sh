#!/usr/bin/env bash
# Builds everything and runs every test: unit, screen and end-to-end tests,
# again under AddressSanitizer and UndefinedBehaviorSanitizer, then each
# fuzz target for a short, fixed number of runs. Warnings are errors here.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh test
jobs=$(nproc)

# Names each test that skipped itself and the reason it gave (ctest counts
# them but does not say why).
say_skipped() {
  awk '/: Skipped$/ { getline why; next } /^\[  SKIPPED \] [^ ]+ \(/ { print "skipped: " $4 ": " why; why = "" }' \
    "$1/Testing/Temporary/LastTest.log"
}

bash scripts/format.sh --check

cmake --preset release -DTUMBLA_WERROR=ON >/dev/null
cmake --build build/release -j"$jobs"
ctest --test-dir build/release --output-on-failure -j"$jobs"
say_skipped build/release

cmake --preset asan -DTUMBLA_WERROR=ON >/dev/null
cmake --build build/asan -j"$jobs"
ctest --test-dir build/asan --output-on-failure -j"$jobs"
say_skipped build/asan

cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j"$jobs"
for target in tests/fuzz/fuzz_*.cpp; do
  name=$(basename "$target" .cpp)
  echo "fuzz: $name"
  build/fuzz/tests/fuzz/$name -runs=20000 -seed=1 -max_len=4096 -artifact_prefix="build/fuzz/$name-" >/dev/null 2>"build/fuzz/$name.log" || {
    cat "build/fuzz/$name.log"; exit 1; }
done
echo "All tests passed."
