#!/usr/bin/env bash
# Installs the Debian packages a command needs, without recommended extras: `deps.sh run` what
# the run command needs, `deps.sh test` (the default) what the test, fuzz and callgrind commands
# need as well. As root it runs apt-get (its output goes to build/deps.log, shown only
# when it fails); otherwise it prints the commands to run and stops.
set -euo pipefail
cd "$(dirname "$0")/.."

# The run command's set: the optimised build and the program (window, sound and input, OpenGL,
# fonts, speech, Python, zlib).
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libx11-dev libxext-dev libgl-dev libgl1-mesa-dri libfreetype-dev fonts-dejavu-core libespeak-ng-dev espeak-ng
  python3 python3-dev zlib1g-dev
  # the printed flight plan: drawn as PDF, sent to the default printer
  libcairo2-dev libcups2-dev
  # spoken ATC requests: the PocketSphinx decoder and its US English model
  libpocketsphinx-dev libsphinxbase-dev pocketsphinx-en-us
)
case "${1:-test}" in
  run) ;;
  test)
    # the check build (clang, its sanitizer and libFuzzer runtimes, lld, the symboliser for
    # reports), tests and benchmarks, and a display for the tests that draw
    packages+=(clang lld libclang-rt-14-dev llvm libgtest-dev libgmock-dev libbenchmark-dev valgrind
      xvfb xauth)
    # reads the printed flight plan's text back
    packages+=(poppler-utils)
    # ffprobe, which reads the recorded movies back in the tests
    packages+=(ffmpeg)
    ;;
  *) echo "usage: scripts/deps.sh [run|test]" >&2; exit 2 ;;
esac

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
