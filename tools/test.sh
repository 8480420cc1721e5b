#!/usr/bin/env bash
# Builds everything and runs every check: unit tests under ASan+UBSan, the
# fuzz corpus, a short fuzz run, and quick benchmark runs.
set -euo pipefail
cd "$(dirname "$0")/.."

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
jobs=$(nproc 2>/dev/null || echo 2)

# Each stage's wall time and the CPU time its commands used, as it ends and
# again all together at the end.
stage_lines=() stage_name='' stage_start=0 stage_cpu=0 cpu=0 cache_stats=
times_file=$(mktemp)
cpu_now() { # cpu = user + system seconds of the commands run so far (`times` in this shell, not a subshell)
  times >"$times_file"
  cpu=$(awk 'NR == 2 { s = 0; for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] } print s }' "$times_file")
}
stage_line() { # name, start, cpu at start
  local wall=$((SECONDS - $2))
  printf '%-40s %4d:%02d wall %7s s CPU' "$1" $((wall / 60)) $((wall % 60)) "$(awk -v a="$3" -v b="$cpu" 'BEGIN { printf "%.0f", b - a }')"
}
stage_end() {
  [ -n "$stage_name" ] || return 0
  cpu_now
  stage_lines+=("$(stage_line "$stage_name" "$stage_start" "$stage_cpu")")
  echo "-- ${stage_lines[-1]}"
  stage_name=''
}
stage() { # the next stage's name
  stage_end
  cpu_now
  stage_name=$1 stage_start=$SECONDS stage_cpu=$cpu
  echo "== $1"
}
summary() {
  stage_end
  cpu_now
  echo "== stage times ($jobs cores)"
  printf '%s\n' "${stage_lines[@]}" "$(stage_line all 0 0)"
  if [ -n "$cache_stats" ]; then
    echo "compiler cache: $(ccache --print-stats 2>/dev/null | awk -F'\t' '$1 ~ /^(direct|preprocessed)_cache_hit$/ { hit += $2 } $1 == "cache_miss" { miss = $2 } END { printf "%d hits, %d misses", hit, miss }')"
  fi
  rm -f "$times_file"
}
trap summary EXIT

stage "packages"
bash tools/install-deps.sh
# The compiler cache makes a second run on this machine quick; a cold or missing
# cache only means every file is compiled. Depend mode hashes the compiler's own
# list of headers, so a miss costs no extra preprocessor run.
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null; then
  cache_dir=$(ccache -k cache_dir 2>/dev/null || true)
  if [ -n "$cache_dir" ] && mkdir -p "$cache_dir" 2>/dev/null && [ -w "$cache_dir" ]; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
    [ -n "${CCACHE_NODEPEND:-}" ] || export CCACHE_DEPEND=1
    ccache --zero-stats >/dev/null && cache_stats=1
  fi
fi

# Line tables are all a sanitizer report needs, and lld links the large test
# binaries in half the time; both only speed the build up.
ci_flags=(-DCMAKE_CXX_FLAGS_DEBUG=-g1)
command -v ld.lld >/dev/null && ci_flags+=(-DCMAKE_EXE_LINKER_FLAGS_DEBUG=-fuse-ld=lld)

stage "debug build (ASan+UBSan)"
cmake --preset debug "${ci_flags[@]}" >/dev/null
cmake --build --preset debug -j "$jobs"
stage "unit tests (debug, ASan+UBSan)"
ctest --preset debug -j "$jobs" --label-exclude stress

stage "ThreadSanitizer build (thread_tests)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
stage "thread tests (ThreadSanitizer)"
# One binary of the tests that cross a thread line (tests/CMakeLists.txt names them),
# in a shard per core: many of them wait on loopback servers and worker threads.
shards=()
for ((i = 0; i < jobs; i++)); do
  out=$(mktemp)
  (cd build/tsan/tests && KELVO_ASSETS_DIR="$PWD/../../../assets" TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/../../../tools/tsan.supp" \
    GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$i ./thread_tests --gtest_brief=1) >"$out" 2>&1 &
  shards+=("$!:$out")
done
failed=0
for shard in "${shards[@]}"; do
  wait "${shard%%:*}" || failed=1
  cat "${shard#*:}"
  rm -f "${shard#*:}"
done
[ "$failed" = 0 ] || { echo "thread tests failed"; exit 1; }

stage "release build (the game and the benchmarks)"
cmake --preset release >/dev/null
cmake --build --preset benches -j "$jobs"
stage "stress runs (release): kills mid-save, a long soak"
# The tests labelled stress in tests/CMakeLists.txt, with the same arguments, side by side.
export KELVO_ASSETS_DIR="$PWD/assets"
DISPLAY= python3 tests/app/crash_safety.py build/release/kelvo 20 &
crash=$!
DISPLAY= python3 tests/app/soak.py build/release/kelvo 30 15
wait "$crash"
unset KELVO_ASSETS_DIR
stage "benchmarks (release, short runs)"
export KELVO_SUMMARY_AUTOPLAY=${KELVO_SUMMARY_AUTOPLAY:-5} # the summary's autoplay: 5 levels here, 500 by hand
for b in build/release/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "-- $(basename "$b")"
  "$b" --benchmark_min_time=0.05 --benchmark_filter="${KELVO_BENCH_FILTER:-.}" | tail -n +4
done

# Each target 20,000 inputs or 15 s, whichever ends first; tools/fuzz.sh runs them 60 s each.
stage "fuzz build (clang libFuzzer)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
stage "fuzz smoke runs"
ctest --test-dir build/fuzz -R '^fuzz_' --output-on-failure -j "$jobs"

# The game in a browser: the toolchain is prepared once per machine (cached
# outside the work tree), the page built, and played in Debian's Chromium.
stage "web build (WebAssembly)"
KELVO_WEB_JOBS=$jobs bash tools/build-web.sh
stage "browser test (Chromium headless)"
if ! command -v chromium >/dev/null; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq chromium >/dev/null
fi
(cd tools/web-test && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
node tools/web-test/test.mjs build/web
stage_end
echo "== all checks passed"
