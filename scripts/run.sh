#!/usr/bin/env bash
# Sets up, builds (optimised) and runs the simulator on our sample content; with --dev first,
# the developer build zyl2dev, whose file manager checks pods out of the share.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYL_TESTS=OFF -DZYL_UNITY=ON >/dev/null
program=zyl2
if [[ "${1:-}" == "--dev" ]]; then
  program=zyl2dev
  shift
fi
cmake --build build/release --target "$program"
exec "build/release/zylvane/$program" "$@"
