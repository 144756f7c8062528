#!/usr/bin/env bash
# Installs what is needed, builds everything with the address and undefined-behaviour
# sanitizers, runs every test suite, then gives each fuzz target a short run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
jobs=$(nproc)

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDASH_SANITIZE=ON -DDASH_BENCH=ON
cmake --build build-asan -j "$jobs"
(cd build-asan && ctest --output-on-failure -j "$jobs")

if [ -f fuzz/CMakeLists.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDASH_FUZZ=ON -DDASH_TESTS=OFF -DDASH_BENCH=OFF
  cmake --build build-fuzz -j "$jobs"
  for f in build-fuzz/bin/fuzz_*; do
    [ -x "$f" ] || continue
    corpus="fuzz/corpus/$(basename "$f" | sed 's/^fuzz_//')"
    echo "== $(basename "$f"): 20 s"
    if [ -d "$corpus" ]; then
      "$f" -max_total_time=20 -rss_limit_mb=2048 "$corpus" 2>&1 | tail -n 3
    else
      "$f" -max_total_time=20 -rss_limit_mb=2048 2>&1 | tail -n 3
    fi
  done
fi
