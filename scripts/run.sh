#!/usr/bin/env bash
# Sets up, builds (optimised) and runs the simulator on our sample content.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYL_TESTS=OFF -DZYL_UNITY=ON >/dev/null
cmake --build build/release
exec build/release/zylvane/zyl2 "$@"
