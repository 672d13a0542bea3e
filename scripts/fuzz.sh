#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time, as many at once as
# there are processors (each target is one single-threaded process). Each target's seed corpus
# lies beside it in <name>_corpus/; crashes found are kept as regression tests.
#
#   ZYL_FUZZ_SECONDS  time per target (default 20)
#   ZYL_FUZZ_JOBS     targets run at once, and build jobs (default: the processor count)
#
# A target's log is build/fuzz/<name>.log; an input that failed is kept in build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${ZYL_FUZZ_SECONDS:-20}
jobs=${ZYL_FUZZ_JOBS:-$(nproc)}
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYL_FUZZ=ON -DZYL_TESTS=OFF >/dev/null
cmake --build build/fuzz --target fuzz_targets -j "$jobs"

shopt -s nullglob
targets=(build/fuzz/fuzz/*_fuzz)
artifacts="$PWD/build/fuzz/artifacts"
results=build/fuzz/results
rm -rf "$results" "$artifacts"
mkdir -p "$artifacts" "$results"
# The targets are built with recoverable UB checks; undefined behaviour is a fault like any other.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# Every seed corpus, found in one pass over the tree.
declare -A corpus
while IFS= read -r dir; do
  name=$(basename "$dir")
  name=${name%_corpus}
  [ -n "${corpus[$name]:-}" ] || corpus[$name]=$dir
done < <(find . -path ./build -prune -o -type d -name '*_corpus' -print | sort)

# Runs one target on a copy of its seeds (the committed corpus stays as it is) and records
# its exit status. Targets change their own folder, so failing inputs go to an absolute path;
# their temporary files go below the run's own folder, removed even after a crash.
fuzz_one() {
  local name=$1 target=$2 work result=0
  work=$(mktemp -d)
  mkdir "$work/corpus" "$work/tmp"
  if [ -n "${corpus[$name]:-}" ]; then cp -r "${corpus[$name]}"/. "$work/corpus"/; fi
  TMPDIR="$work/tmp" "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="$artifacts/$name-" "$work/corpus" >"build/fuzz/$name.log" 2>&1 || result=$?
  rm -rf "$work"
  echo "$result" >"$results/$name"
}

running=0
for target in "${targets[@]}"; do
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
  name=$(basename "$target")
  echo "fuzzing $name for ${seconds}s"
  fuzz_one "$name" "$target" &
  running=$((running + 1))
done
wait

status=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  if [ "$(cat "$results/$name" 2>/dev/null || echo missing)" != 0 ]; then
    echo "$name found a fault:"
    tail -n 40 "build/fuzz/$name.log"
    status=1
  fi
done
[ "$status" = 0 ] && echo "${#targets[@]} fuzz targets ran clean"
exit $status
