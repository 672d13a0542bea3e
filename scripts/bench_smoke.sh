#!/usr/bin/env bash
# Runs every benchmark of the benchmark program once, at its smallest size, so that each keeps
# working; no figure of such a run means anything (the check build is instrumented).
#
#   scripts/bench_smoke.sh <benchmark program>
#
# A family's first listed instance is its smallest size; it runs for one iteration (or the
# fixed count the benchmark sets itself). The families of one source file bench/<name>_bench.cpp
# run together in a process of their own, as they are written to, as many at once as there are
# processors (ZYL_BENCH_JOBS). Each file's output is in <program>.smoke/<name>.log.
set -euo pipefail
program=$1
bench_dir="$(cd "$(dirname "$0")/../bench" && pwd)"
logs="$program.smoke"
rm -rf "$logs"
mkdir -p "$logs"

declare -A file_of
for source in "$bench_dir"/*_bench.cpp; do
  while read -r family; do file_of[$family]=$(basename "$source" .cpp); done \
    < <(grep -oE '^BENCHMARK\((\w+)\)' "$source" | sed -E 's/BENCHMARK\((\w+)\)/\1/')
done

# Each family's first listed instance, grouped by source file.
declare -A group
total=0
while read -r instance; do
  family=${instance%%/*}
  name=${file_of[$family]:-unattributed}
  group[$name]+="${group[$name]:+|}$(printf '%s' "$instance" | sed -e 's/[][\\.^$*+?(){}|]/\\&/g')"
  total=$((total + 1))
done < <("$program" --benchmark_list_tests=true | awk -F/ '!seen[$1]++')
[ "$total" -gt 0 ] || { echo "$program lists no benchmarks" >&2; exit 1; }

# Runs one file's families; its log ends with the seconds it took, and a line "FAILED" when
# the process failed or a family did not report.
run_group() {
  local name=$1 filter=$2 log="$logs/$1.log" status=0 missing=0 start=$SECONDS
  "$program" --benchmark_filter="^($filter)\$" --benchmark_min_time=0 >"$log" 2>&1 || status=$?
  while read -r instance; do
    grep -q -F -- "$instance " "$log" || missing=$((missing + 1))
  done < <(tr '|' '\n' <<<"$filter" | sed -e 's/\\\(.\)/\1/g')
  echo "$((SECONDS - start)) s" >>"$log"
  if [ "$status" -ne 0 ] || [ "$missing" -gt 0 ] || grep -q 'ERROR OCCURRED' "$log"; then
    echo "FAILED: $missing did not report, exit $status" >>"$log"
  fi
}

jobs=${ZYL_BENCH_JOBS:-$(nproc)}
running=0
for name in "${!group[@]}"; do
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
  run_group "$name" "${group[$name]}" &
  running=$((running + 1))
done
wait

failed=()
for name in "${!group[@]}"; do
  if grep -q '^FAILED' "$logs/$name.log"; then
    echo "== $name" >&2
    tail -n 15 "$logs/$name.log" >&2
    failed+=("$name")
  fi
done
echo "$total benchmarks of ${#group[@]} files ran once${failed:+; failed: ${failed[*]}}"
[ ${#failed[@]} -eq 0 ]
