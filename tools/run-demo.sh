#!/usr/bin/env bash
# Installs what is needed, builds, and starts the editor against the built-in simulated dash.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDASH_TESTS=OFF -DDASH_BENCH=OFF
cmake --build build-release --target dasheditor dashsim
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting under xvfb-run (nothing will be visible)." >&2
  exec xvfb-run -a -s "-screen 0 1280x800x24" build-release/bin/dasheditor --demo "$@"
fi
exec build-release/bin/dasheditor --demo "$@"
