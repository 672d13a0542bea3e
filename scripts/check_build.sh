#!/usr/bin/env bash
# Configures and builds the check build in build/test: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, the libraries compiled once with libFuzzer's coverage, in batches
# over precompiled headers; the test programs, the benchmark program and the fuzz targets all
# link those same libraries. Arguments are build targets (default: everything).
#
#   ZYL_JOBS  build jobs (default: the processor count)
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Check \
  -DZYL_FUZZ=ON -DZYL_BENCH=ON -DZYL_UNITY=ON >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build/test -j "${ZYL_JOBS:-$(nproc)}" "${targets[@]}"
