#!/usr/bin/env bash
# Installs the Debian packages that the run, test, fuzz and callgrind commands need, without
# recommended extras. As root it runs apt-get (its output goes to build/deps.log, shown only
# when it fails); otherwise it prints the commands to run and stops.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # the build: clang and its sanitizer and libFuzzer runtimes, lld, the symboliser for reports
  build-essential cmake ninja-build pkg-config clang lld libclang-rt-14-dev llvm
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  # the program: window, sound and input, OpenGL, fonts, speech, Python, zlib
  libsdl2-dev libgl-dev libgl1-mesa-dri libfreetype-dev fonts-dejavu-core libespeak-ng-dev espeak-ng
  python3 python3-dev zlib1g-dev
  # a display for the tests that draw
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "installing ${missing[*]}"
  mkdir -p build
  export DEBIAN_FRONTEND=noninteractive
  if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >build/deps.log 2>&1; then
    tail -n 40 build/deps.log >&2
    exit 1
  fi
else
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
