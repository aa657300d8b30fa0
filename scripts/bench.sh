#!/usr/bin/env bash
# Builds the Release benchmarks and runs every benchmark of the project, each
# result printed beside its reference measured in the same run, then the peak
# memory of the road test and of ten edits of a 24-megapixel picture. Not part
# of CI. BENCH_BUILD names the build folder (build-release), BENCH_JOBS the
# build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BENCH_BUILD:-build-release}"
jobs="${BENCH_JOBS:-$(nproc)}"
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEDITOR_BUILD_TESTS=ON \
      -DEDITOR_BUILD_BENCHMARKS=ON -DEDITOR_SANITIZE=OFF >/dev/null
targets=(filter-engine-benchmark document-open-benchmark picture-edits-benchmark gallery-thumbnail-benchmark
         editor-page-benchmark tst_roadwalk)
for target in "${targets[@]}"; do
  cmake --build "$build" -j"$jobs" --target "$target" >/dev/null || echo "$target: not built (see cmake's messages)"
done

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
echo "machine: $(nproc) processors, ${cpu:-unknown CPU}, $(free -g | awk '/^Mem:/ {print $2}') GB, load $(cut -d' ' -f1-3 /proc/loadavg)"
# 96 dpi: the benchmarks start as the program does, with high-DPI scaling on,
# and Xvfb's own 100 dpi would scale the window by 1.04.
x() { xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" "$@"; }
for bench in filter-engine document-open picture-edits gallery-thumbnail editor-page; do
  program="$build/benchmarks/$bench-benchmark"
  [ -x "$program" ] || continue
  echo "== $bench (reference rows: memcpy, x_memcpy, x_decode, imagemagick/*, vipsthumbnail/*, idle_stall;" \
       "editor page: goal_ms, x_goal at most 1 holds, x_ref)"
  x "$program" --benchmark_counters_tabular=true
done

# Peak resident memory of one program under the X server: the largest of the
# processes /usr/bin/time waited for (getrusage of its children).
peak=$(mktemp)
trap 'rm -f "$peak"' EXIT
report_peak() {
  local label="$1"; shift
  if x /usr/bin/time -f "%M" -o "$peak" "$@" >/dev/null 2>&1; then
    echo "$label: $(( $(tail -1 "$peak") / 1024 )) MB peak resident"
  else
    echo "$label: failed"
  fi
}
echo "== peak memory"
# The road walk: a 4000x3000 picture opened, edited, cropped and saved.
if [ -x "$build/tests/e2e/tst_roadwalk" ]; then
  report_peak "road walk (12-megapixel picture)" env QT_QPA_PLATFORM=xcb \
    sh cmake/run-test.sh "$PWD/$build/tests/e2e/home-bench-roadwalk" "$PWD/$build/tests/e2e/tst_roadwalk"
fi
if [ -x "$build/benchmarks/picture-edits-benchmark" ]; then
  report_peak "ten mixed edits of a 24-megapixel picture" \
    "$build/benchmarks/picture-edits-benchmark" --benchmark_filter='^undo_memory/ten_mixed'
fi
