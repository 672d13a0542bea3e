#!/usr/bin/env bash
# Checks that every source file compiles on its own with gcc: the build without batches
# (ZYL_UNITY=OFF), the tests and benchmarks included, configured in build/gcc-check. The test
# command's clang build compiles each folder as one batch, which hides a file that uses what
# only another file of its batch includes; this check catches that. It only compiles: each
# command of the build's compile database runs with -fsyntax-only, so nothing is written and
# nothing needs linking or the content the build generates. A warning fails the check as an
# error does.
#
#   ZYL_JOBS  compilers at once (default: the processor count)
set -euo pipefail
cd "$(dirname "$0")/.."
CC=gcc CXX=g++ cmake -S . -B build/gcc-check -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DZYL_UNITY=OFF -DZYL_TESTS=ON -DZYL_BENCH=ON >/dev/null
exec python3 - "${ZYL_JOBS:-$(nproc)}" <<'PY'
import json, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

def check(entry):
    args = shlex.split(entry["command"])
    # drop the output and compile-only flags; the compiler then only checks the source
    out, i = [], 0
    while i < len(args):
        if args[i] in ("-o", "-MF", "-MT", "-MQ"):
            i += 2
            continue
        if args[i] in ("-c", "-MD", "-MMD"):
            i += 1
            continue
        out.append(args[i])
        i += 1
    run = subprocess.run(out + ["-fsyntax-only"], cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], run.returncode, run.stderr

entries = [e for e in json.load(open("build/gcc-check/compile_commands.json"))
           if e["file"].endswith(".cpp")]
failed = warnings = 0
with ThreadPoolExecutor(int(sys.argv[1])) as pool:
    for name, code, errors in pool.map(check, entries):
        found = errors.count("warning: ")
        failed += 1 if code else 0
        warnings += found
        if code or found:
            sys.stdout.write(errors)
print(f"{len(entries)} sources checked alone with gcc, {failed} failed, {warnings} warnings")
sys.exit(1 if failed or warnings else 0)
PY
