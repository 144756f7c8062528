#!/usr/bin/env bash
# Runs .clang-tidy (naming and a few bug-prone checks) over the program's own sources (core ui
# app cli sim; not the tests, for time), in parallel, from a build's compile database:
#   tools/tidy.sh [BUILD_DIR]        default build-asan, configured with CMAKE_EXPORT_COMPILE_COMMANDS
# Exits 1 on any finding (.clang-tidy makes every warning an error).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON"; exit 2; }
run-clang-tidy -p "$build" -j "$(nproc)" -quiet "$PWD/(core|ui|app|cli|sim)/" >"$build/tidy.log" 2>&1 ||
  { grep -E -A3 'error:' "$build/tidy.log" | head -n 60; echo "clang-tidy: findings above (all in $build/tidy.log)"; exit 1; }
