#!/usr/bin/env bash
# Runs the libFuzzer targets of the check build (build/test; built here when missing). Each
# target first runs every input of its seed corpus (<name>_corpus/ beside it), then fuzzes.
#
#   scripts/fuzz.sh             the targets share a budget of ZYL_FUZZ_BUDGET seconds of wall
#                               time (default 60): each fuzzes for its share of it or, when the
#                               share is under 2 s, for as many inputs as 100 a second give in
#                               it, at least ZYL_FUZZ_MIN_RUNS (default 20)
#   scripts/fuzz.sh <seconds>   each target fuzzes that long (long runs)
#   ZYL_FUZZ_JOBS               targets run at once (default: the processor count)
#
# A target's log is build/test/fuzz-logs/<name>.log; an input that failed is kept in
# build/test/fuzz-artifacts/. Add it to the target's corpus once the fault is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ZYL_FUZZ_JOBS:-$(nproc)}
# A check build already configured for fuzzing (the test command has just made it) is only
# brought up to date: configuring it again costs seconds on the test command's last stretch.
if [ -f build/test/build.ninja ] && grep -q '^ZYL_FUZZ:BOOL=ON$' build/test/CMakeCache.txt 2>/dev/null; then
  cmake --build build/test -j "${ZYL_JOBS:-$(nproc)}" --target fuzz_targets >/dev/null
else
  scripts/check_build.sh fuzz_targets >/dev/null
fi

shopt -s nullglob
targets=()
for target in build/test/fuzz/*_fuzz; do
  # the libraries' targets all link to the one program
  [ "$(basename "$target")" = zyl_fuzz ] || targets+=("$target")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built" >&2; exit 1; }
runs=
if [ $# -ge 1 ]; then
  seconds=$1
  echo "== fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at once"
else
  budget=${ZYL_FUZZ_BUDGET:-60}
  share_ms=$(( budget * 1000 * jobs / ${#targets[@]} ))
  seconds=$(( share_ms / 1000 ))
  if (( seconds < 2 )); then
    # libFuzzer counts whole seconds and stops only past the limit, so a share under 2 s
    # would cost 2 s: a target runs the inputs that the share holds at 100 a second (every
    # target's least speed) instead, with the second as the limit of a slow one
    seconds=1
    runs=$(( share_ms / 10 ))
    min_runs=${ZYL_FUZZ_MIN_RUNS:-20}
    (( runs >= min_runs )) || runs=$min_runs
  fi
  echo "== fuzzing ${#targets[@]} targets in a budget of ${budget}s: ${seconds}s each${runs:+ or $runs inputs}, $jobs at once"
fi

artifacts="$PWD/build/test/fuzz-artifacts"
logs=build/test/fuzz-logs
rm -rf "$artifacts" "$logs"
mkdir -p "$artifacts" "$logs"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# Every seed corpus, found in one pass over the tree.
declare -A corpus
while IFS= read -r dir; do
  name=$(basename "$dir")
  name=${name%_corpus}
  [ -n "${corpus[$name]:-}" ] || corpus[$name]=$dir
done < <(find . -path ./build -prune -o -type d -name '*_corpus' -print | sort)

# Runs one target on a copy of its seeds (the committed corpus stays as it is) and records its
# exit status. libFuzzer runs every seed before it mutates, whatever the time. Targets change
# their own folder, so failing inputs go to an absolute path; their temporary files go below
# the run's own folder, removed even after a crash.
fuzz_one() {
  local name=$1 target=$2 work result=0
  # in memory where there is such a folder: targets rewrite files for every input
  work=$(mktemp -d -p "$(if [ -d /dev/shm ] && [ -w /dev/shm ]; then echo /dev/shm; else echo "${TMPDIR:-/tmp}"; fi)")
  mkdir "$work/corpus" "$work/tmp"
  if [ -n "${corpus[$name]:-}" ]; then cp -r "${corpus[$name]}"/. "$work/corpus"/; fi
  TMPDIR="$work/tmp" "$target" -max_total_time="$seconds" ${runs:+-runs="$runs"} -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$work/corpus" >"$logs/$name.log" 2>&1 || result=$?
  rm -rf "$work"
  echo "$result" >>"$logs/$name.log"
}

running=0
for target in "${targets[@]}"; do
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$(basename "$target")" "$target" &
  running=$((running + 1))
done
wait

status=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  if [ "$(tail -n 1 "$logs/$name.log")" != 0 ]; then
    echo "$name found a fault:"
    tail -n 40 "$logs/$name.log"
    status=1
  fi
done
[ "$status" = 0 ] && echo "${#targets[@]} fuzz targets ran clean"
exit $status
