#!/usr/bin/env bash
# Formats the project's C++ sources with .clang-format; --check only says
# which files would change, and fails if any would. One clang-format is used
# everywhere (clang-format-19, which Debian 12 and 13 both ship), since each
# version lays some constructs out differently.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
formatter=clang-format-19
command -v "$formatter" >/dev/null || { echo "format.sh: $formatter is missing: run bash scripts/deps.sh test as root" >&2; exit 1; }
command -v git >/dev/null || { echo "format.sh: git is missing: run bash scripts/deps.sh test as root" >&2; exit 1; }
# A checkout without its history cannot name its files: that is a failure,
# never a pass over no files.
listing=$(git ls-files '*.cpp' '*.h') || { echo "format.sh: $root is not a git checkout" >&2; exit 1; }
mapfile -t files <<<"$listing"
[ -n "${files[0]:-}" ] || { echo "format.sh: no C++ sources found in $root" >&2; exit 1; }
if [ "${1:-}" = --check ]; then
  "$formatter" --dry-run --Werror "${files[@]}" </dev/null
  echo "format: ${#files[@]} files checked with $("$formatter" --version)"
else
  "$formatter" -i "${files[@]}" </dev/null
fi
