#!/usr/bin/env bash
# Formats the tree with .clang-format (or only the files given); names are checked by
# tools/tidy.sh (.clang-tidy), which tools/test.sh runs:
#   tools/format.sh [FILE...]        rewrite in place
#   tools/format.sh --check          list the files that are not formatted; exit 1 if any
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--check" ]; then
  bad=0
  for f in $(git ls-files '*.cpp' '*.h'); do
    clang-format --style=file "$f" | cmp -s - "$f" || { echo "not formatted: $f"; bad=1; }
  done
  exit $bad
fi
if [ $# -gt 0 ]; then files=("$@"); else mapfile -t files < <(git ls-files '*.cpp' '*.h'); fi
clang-format --style=file -i "${files[@]}"
