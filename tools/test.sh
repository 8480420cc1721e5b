#!/usr/bin/env bash
# Builds everything and runs every check: unit tests under ASan+UBSan, the
# fuzz corpus, a short fuzz run, and quick benchmark runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
jobs=$(nproc 2>/dev/null || echo 2)

echo "== unit tests (debug, ASan+UBSan)"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

echo "== release build and benchmarks (short runs)"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
for b in build/release/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "-- $(basename "$b")"
  "$b" --benchmark_min_time=0.05 --benchmark_filter="${KELVO_BENCH_FILTER:-.}" | tail -n +4
done

echo "== fuzz smoke run (clang libFuzzer)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --test-dir build/fuzz -R '^fuzz_' --output-on-failure
echo "== all checks passed"
