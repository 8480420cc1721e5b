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

echo "== thread tests (ThreadSanitizer)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
# Every test that crosses a thread line: the ad network's callback thread, the
# HTTP worker (time server, location, analytics relay), the SDK worker, the
# solver's worker and the main-thread dispatcher they all hand back through.
tsan() { # binary, gtest filter
  (cd build/tsan/tests && KELVO_ASSETS_DIR="$PWD/../../../assets" TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
    "./$1" --gtest_brief=1 --gtest_filter="$2")
}
tsan services_tests 'AdsTest.*:EndLevelAdsTest.*:TimeServerTest.*:UserLocationIP.*:ServicesTest.*'
tsan engine_tests 'HttpClientTest.*:Dispatcher.*'
tsan sdk_tests '*'
tsan analytics_tests 'SinkTest.*'
tsan solver_tests 'AutoSolveTest.*'
tsan wsp_tests 'BoardTest.*Solve*:BoardTest.*Replay*'
tsan ui_tests 'Assist.*'

echo "== release build and benchmarks (short runs)"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
export KELVO_SUMMARY_AUTOPLAY=${KELVO_SUMMARY_AUTOPLAY:-5} # the summary's autoplay: 5 levels here, 100 by hand
for b in build/release/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "-- $(basename "$b")"
  "$b" --benchmark_min_time=0.05 --benchmark_filter="${KELVO_BENCH_FILTER:-.}" | tail -n +4
done

# Each target 20,000 inputs or 15 s, whichever ends first; tools/fuzz.sh runs them 60 s each.
echo "== fuzz smoke run (clang libFuzzer)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --test-dir build/fuzz -R '^fuzz_' --output-on-failure
echo "== all checks passed"
