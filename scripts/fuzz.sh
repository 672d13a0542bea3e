#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time. Each target's
# seed corpus lies beside it in <name>_corpus/; crashes found are kept as regression tests.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${ZYL_FUZZ_SECONDS:-20}
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYL_FUZZ=ON -DZYL_TESTS=OFF >/dev/null
cmake --build build/fuzz --target fuzz_targets -j "$(nproc)"
shopt -s nullglob
status=0
for target in build/fuzz/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus=$(find . -path ./build -prune -o -type d -name "${name}_corpus" -print | head -n1)
  work=$(mktemp -d)
  [ -n "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzzing $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "$work" >"build/fuzz/$name.log" 2>&1; then
    echo "$name found a fault:"; tail -n 40 "build/fuzz/$name.log"; status=1
  fi
  rm -rf "$work"
done
exit $status
