#!/usr/bin/env bash
# Runs every benchmark of the benchmark program once, at its smallest size, so that each keeps
# working; no figure of such a run means anything (the check build is instrumented).
#
#   scripts/bench_smoke.sh <benchmark program>
#
# A family's first listed instance is its smallest size; it runs for one iteration, or for two
# where it takes a fixed count (ZYL_BENCH_ITERATIONS, bench/fixed_iterations.h): a flight of
# 120 frames, say, needs only its first frames to show that it still runs. All of them run in
# one process, in the program's own order, as a run with default arguments does: a benchmark
# that leaves state behind for a later one, or depends on an earlier one's, fails here. The
# output is in <program>.smoke/all.log.
set -euo pipefail
program=$1
export ZYL_BENCH_ITERATIONS=${ZYL_BENCH_ITERATIONS:-2}
logs="$program.smoke"
rm -rf "$logs"
mkdir -p "$logs"
log="$logs/all.log"

# Each family's first instance, in the program's order.
instances=()
while read -r instance; do instances+=("$instance"); done \
  < <("$program" --benchmark_list_tests=true | awk -F/ '!seen[$1]++')
total=${#instances[@]}
[ "$total" -gt 0 ] || { echo "$program lists no benchmarks" >&2; exit 1; }
filter=""
for instance in "${instances[@]}"; do
  filter+="${filter:+|}$(printf '%s' "$instance" | sed -e 's/[][\\.^$*+?(){}|]/\\&/g')"
done

start=$SECONDS
status=0
"$program" --benchmark_filter="^($filter)\$" --benchmark_min_time=0 >"$log" 2>&1 || status=$?
missing=()
for instance in "${instances[@]}"; do
  grep -q -F -- "$instance " "$log" || missing+=("$instance")
done
echo "$((SECONDS - start)) s" >>"$log"

if [ "$status" -ne 0 ] || [ ${#missing[@]} -gt 0 ] || grep -q 'ERROR OCCURRED' "$log"; then
  tail -n 25 "$log" >&2
  grep 'ERROR OCCURRED' "$log" >&2 || true
  echo "benchmarks failed: exit $status, ${#missing[@]} of $total did not report${missing:+ (first: ${missing[0]})}" >&2
  exit 1
fi
echo "$total benchmarks ran once, in one process, in $((SECONDS - start)) s"
