#!/usr/bin/env bash
# Installs the dependencies, builds the editor and starts it, with the pictures given if any.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEDITOR_BUILD_TESTS=OFF >/dev/null
cmake --build build
exec ./build/src/vorlin-photo-editor "$@"
