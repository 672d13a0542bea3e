#!/usr/bin/env bash
# Sets up, builds (with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every
# test headless: every test program twice, once side by side with the others and once with
# its tests in a shuffled order. The order's seed is printed first; ZYL_TEST_SEED=<seed>
# replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seed=${ZYL_TEST_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
echo "test order seed: $seed (replay with ZYL_TEST_SEED=$seed scripts/test.sh)"
scripts/deps.sh
echo "== every include against the layer order"
python3 scripts/check_layers.py
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZYL_SANITIZE=ON -DZYL_BENCH=ON >/dev/null
cmake --build build/test -j "$jobs"
echo "== built after ${SECONDS}s"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
run_ctest() {
  if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure --timeout 300 -j "$jobs"
  else
    ctest --output-on-failure --timeout 300 -j "$jobs"
  fi
}
(
  cd build/test
  echo "== every test program, side by side"
  run_ctest
  echo "== every test program, tests shuffled with seed $seed"
  GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed run_ctest
)
echo "== tests done after ${SECONDS}s"
scripts/fuzz.sh
echo "== fuzzing done after ${SECONDS}s"
