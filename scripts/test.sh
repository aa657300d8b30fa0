#!/usr/bin/env bash
# Installs the dependencies, builds with AddressSanitizer and UBSan, and runs every
# test under a virtual X server (Mesa's software OpenGL).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEDITOR_SANITIZE=ON -DEDITOR_UNITY_BUILD=ON >/dev/null
cmake --build build-tests
# The stream readers' fuzz targets first, so that ctest's summary closes the output.
bash scripts/fuzz.sh
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir build-tests --output-on-failure -j "$(nproc)"
