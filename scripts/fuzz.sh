#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while; a crash fails.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: install clang (scripts/install-deps.sh) to build the fuzz targets" >&2
  exit 1
fi
seconds="${FUZZ_SECONDS:-20}"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S tests/fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-fuzz
# Corrupt counts may ask Qt's containers for gigabytes: the readers must then fail cleanly.
export ASAN_OPTIONS="allocator_may_return_null=1:max_allocation_size_mb=2048:detect_leaks=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for target in properties hotkeys enums recentlist layeritem collageitem cutoutimage; do
  work="build-fuzz/work-$target"
  mkdir -p "$work/corpus"
  (cd "$work" && "../fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=3072 \
     -malloc_limit_mb=3072 -print_final_stats=1 corpus)
done
