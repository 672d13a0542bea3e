#!/usr/bin/env bash
# Sets up, checks every include against the layer order, makes the check build (one build:
# clang with AddressSanitizer and UndefinedBehaviorSanitizer, scripts/check_build.sh) and runs,
# headless:
#   - every test program once, side by side, with the tests shuffled by a seed printed first
#     (ZYL_TEST_SEED=<seed> replays that order);
#   - every benchmark once at its smallest size, in one process beside the tests
#     (scripts/bench_smoke.sh);
#   - every fuzz target over its seed corpus, then all of them sharing a fixed time budget
#     (scripts/fuzz.sh; ZYL_FUZZ_BUDGET seconds, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
seed=${ZYL_TEST_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
echo "test order seed: $seed (replay with ZYL_TEST_SEED=$seed scripts/test.sh)"
scripts/deps.sh test
echo "== every include against the layer order"
python3 scripts/check_layers.py
echo "== the check build"
scripts/check_build.sh
echo "== built after ${SECONDS}s"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# On a machine of few cores the tests fill every core already: Mesa's software rasteriser draws
# on each test's own thread, without the handing over to threads of its own that costs a sixth
# of a drawing test's processor time.
if [ "$(nproc)" -le 4 ]; then export LP_NUM_THREADS=0; fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
display() { xvfb-run -a -s "-screen 0 1024x768x24" "$@"; }
# The benchmarks run in one process, on one core: beside the tests they fill the time the
# test programs spend waiting, instead of adding theirs after them.
echo "== every test program, side by side, tests shuffled with seed $seed; every benchmark once beside them"
bench_log=build/test/bench_smoke.out
(
  sleep 5  # after the tests' display has taken its number
  SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 \
    display scripts/bench_smoke.sh build/test/bench/zyl_bench
) >"$bench_log" 2>&1 &
bench=$!
tests=0
(
  cd build/test
  GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed display ctest --output-on-failure --timeout 600 -j "$(nproc)"
) || tests=$?
echo "== tests done after ${SECONDS}s"
benchmarks=0
wait "$bench" || benchmarks=$?
cat "$bench_log"
echo "== benchmarks done after ${SECONDS}s"
[ "$tests" = 0 ] && [ "$benchmarks" = 0 ] || exit 1
scripts/fuzz.sh
echo "== fuzzing done after ${SECONDS}s"
