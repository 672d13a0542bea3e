#!/usr/bin/env bash
# Checks that every source file compiles on its own with gcc: the build without batches
# (ZYL_UNITY=OFF), the tests and benchmarks included, in build/gcc-check. The test command's clang
# build compiles each folder as one batch, which hides a file that uses what only another file
# of its batch includes; this build catches that. It only compiles (no code, no links).
#
#   ZYL_JOBS  build jobs (default: the processor count)
set -euo pipefail
cd "$(dirname "$0")/.."
CC=gcc CXX=g++ cmake -S . -B build/gcc-check -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-fsyntax-only \
  -DZYL_UNITY=OFF -DZYL_TESTS=ON -DZYL_BENCH=ON >/dev/null
# every C++ object, compiled with -fsyntax-only: the compiler writes nothing, so the links are
# left out
mapfile -t objects < <(ninja -C build/gcc-check -t targets all | sed -n 's/^\(.*\.cpp\.o\): CXX_COMPILER.*/\1/p')
status=0
ninja -C build/gcc-check -k 0 -j "${ZYL_JOBS:-$(nproc)}" "${objects[@]}" >build/gcc-check/check.log 2>&1 || status=$?
grep -v '^\[' build/gcc-check/check.log || true
echo "${#objects[@]} sources checked with gcc"
exit $status
