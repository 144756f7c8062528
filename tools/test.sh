#!/usr/bin/env bash
# Installs what is needed, checks layers, format and clang-tidy, builds everything with the address
# and undefined-behaviour sanitizers, runs every test suite, gives each fuzz target a short run,
# then builds and checks the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
jobs=$(nproc)

# Dependencies run one way (app -> ui -> core, and between the folders inside core): a wrong-way
# include fails before anything builds.
tools/check-layers.sh
# Every link byte is named once (core/link/LinkBytes.h): a bare protocol number fails here.
tools/check-link-bytes.sh
# One style (.clang-format): a file that drifted fails here; tools/format.sh FILE mends it.
tools/format.sh --check

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDASH_SANITIZE=ON -DDASH_BENCH=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
# Naming and a few bug-prone patterns (.clang-tidy) on the compile database: needs no build.
tools/tidy.sh build-asan
cmake --build build-asan -j "$jobs"
(cd build-asan && ctest --output-on-failure -j "$jobs")

if [ -f fuzz/CMakeLists.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDASH_FUZZ=ON -DDASH_TESTS=OFF -DDASH_BENCH=OFF
  cmake --build build-fuzz -j "$jobs" --target fuzzers
  # 15 s each keeps the step near three minutes; a finding stops the run with its reproducer.
  for f in build-fuzz/bin/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f" | sed 's/^fuzz_//')
    echo "== fuzz_$name: 15 s"
    work=$(mktemp -d)
    [ -d "fuzz/corpus/$name" ] && cp fuzz/corpus/"$name"/* "$work"/
    "$f" -max_total_time=15 -rss_limit_mb=2048 -artifact_prefix="build-fuzz/" "$work" >"$work.log" 2>&1 ||
      { tail -n 40 "$work.log"; exit 1; }
    grep -E '^#[0-9]+.*DONE' "$work.log" | tail -n 1 || true
    rm -rf "$work" "$work.log"
  done
fi

# The Debian package: built from a Release build, installed, and its programs run from /usr/bin.
tools/package-check.sh
