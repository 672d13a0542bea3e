#!/usr/bin/env bash
# Instructions per iteration of one benchmark, counted by callgrind with its set-up left out:
# the benchmark runs twice, at two fixed iteration counts (ZYL_BENCH_ITERATIONS, read by
# bench/fixed_iterations.h), and the difference of the two totals is divided by the
# difference of the counts. The two counts must have as many digits: a fixed count is part of
# every such benchmark's name, and the library matches the filter against all the names, so a
# longer number costs it some hundred thousand instructions more at the high count alone.
#
#   scripts/callgrind.sh <bench program> <benchmark filter> [low count] [high count]
#
# e.g. scripts/callgrind.sh build/rel/bench/zyl_bench 'BM_RunFrame/1000/'
# With a fixed count a benchmark's name ends in "/iterations:<n>", so end a filter with '/'
# rather than '$'. The filter must name exactly one benchmark.
# Build the benchmarks in Release (-DCMAKE_BUILD_TYPE=Release -DZYL_BENCH=ON -DZYL_TESTS=OFF).
#
# ZYL_CALLGRIND_PARTS="name ..." also prints each part's share of an iteration: the inclusive
# instructions of the functions whose names contain the word, per iteration, e.g.
#   ZYL_CALLGRIND_PARTS="CWheelManager::computeForces CEngineManager::step" scripts/callgrind.sh ...
#
# ZYL_CALLGRIND_LEAVE_OUT="function ..." leaves the named functions (callgrind patterns) and
# what they call out of the count: a benchmark's own measuring work that is not its iteration.
#
#   scripts/callgrind.sh --flight-model <bench program>
# counts the trainer's 1/60 s frame on the ground roll and in the climb (BM_AirplaneGroundRoll,
# BM_AirplaneClimb) and sets each against JSBSim's c172x: 105,100 instructions a 1/120 s step,
# 12.6 M a simulated second. The flight model is to cost at most a tenth of that.
# The flight is set back to its start every 60 frames (bench/airplane_bench.cpp), so the counts
# differ by whole rounds of 60 frames: every frame of a round is counted once. The bare object
# the benchmark times for its ratio is left out: its ground queries meet the airplane where the
# flight left it, so its cost changes with the iteration count.
set -euo pipefail

if [ "${1:-}" = "--flight-model" ]; then
  [ $# -eq 2 ] || { echo "usage: $0 --flight-model <bench program>" >&2; exit 2; }
  jsbsim_step=105100 jsbsim_rate=120 frame_rate=60 budget=0.1
  status=0
  for bench in BM_AirplaneGroundRoll BM_AirplaneClimb; do
    per=$(ZYL_CALLGRIND_LEAVE_OUT='airplane_bench::bareFrameNanoseconds*' "$0" "$2" "$bench/" 120 600 | sed -n 's/^[^:]*: \([0-9]*\) instructions per iteration.*/\1/p')
    [ -n "$per" ] || { echo "$bench: no count" >&2; exit 1; }
    # ratio = (frame instructions * frames a second) / (JSBSim's step * its steps a second)
    line=$(awk -v per="$per" -v fr="$frame_rate" -v js="$jsbsim_step" -v jr="$jsbsim_rate" -v budget="$budget" 'BEGIN {
      second = per * fr; ratio = second / (js * jr)
      printf "%s %d per frame, %.2f M per simulated second, %.3fx JSBSim c172x (budget %.1fx: %s)",
             "", per, second / 1e6, ratio, budget, ratio <= budget ? "met" : "over"
      exit ratio <= budget ? 0 : 3 }') || status=3
    echo "$bench:$line"
  done
  exit $status
fi

if [ $# -lt 2 ]; then
  echo "usage: $0 <bench program> <benchmark filter> [low count] [high count]" >&2
  echo "       $0 --flight-model <bench program>" >&2
  exit 2
fi
program=$1
filter=$2
low=${3:-100}
high=${4:-200}
command -v valgrind >/dev/null || { echo "valgrind is not installed (scripts/deps.sh)" >&2; exit 1; }
[ "$high" -gt "$low" ] || { echo "the high count must be above the low count" >&2; exit 2; }
[ "${#low}" -eq "${#high}" ] || { echo "the two counts must have as many digits" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Total instructions of one run at the given count.
count() {
  local n=$1 out="$work/callgrind.$1" names=() leave=() f
  read -ra names <<<"${ZYL_CALLGRIND_LEAVE_OUT:-}"  # split, never matched against files
  for f in "${names[@]}"; do leave+=("--toggle-collect=$f"); done
  # A toggle switches the count off at the start unless told otherwise after it.
  [ ${#leave[@]} -eq 0 ] || leave+=("--collect-atstart=yes")
  ZYL_BENCH_ITERATIONS=$n SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    valgrind --tool=callgrind --callgrind-out-file="$out" "${leave[@]}" \
    "$program" --benchmark_filter="$filter" >"$work/run.$n.txt" 2>"$work/valgrind.$n.txt"
  local matched
  matched=$(grep -c "^BM_" "$work/run.$n.txt" || true)
  if [ "$matched" -ne 1 ]; then
    echo "'$filter' matched $matched benchmarks; it must match one" >&2
    cat "$work/run.$n.txt" >&2
    exit 1
  fi
  sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out"
}

a=$(count "$low")
b=$(count "$high")
per=$(( (b - a) / (high - low) ))
echo "$filter: $per instructions per iteration ($low: $a, $high: $b)"

# Inclusive instructions of the functions matching a word in one run's profile.
inclusive() {
  callgrind_annotate --inclusive=yes --threshold=100 "$work/callgrind.$1" 2>/dev/null |
    awk -v word="$2" 'index($0, word) { gsub(",", "", $1); if ($1 ~ /^[0-9]+$/ && $1 > best) best = $1 }
                      END { print best + 0 }'
}
for part in ${ZYL_CALLGRIND_PARTS:-}; do
  pa=$(inclusive "$low" "$part")
  pb=$(inclusive "$high" "$part")
  share=$(( (pb - pa) / (high - low) ))
  echo "  $part: $share per iteration ($(( per > 0 ? share * 100 / per : 0 ))%)"
done
