#!/usr/bin/env bash
# The long fuzz runs: every libFuzzer target for SECONDS each (default 60),
# starting from the committed corpus. New inputs go to build/fuzz-full/found/<target>
# (never into the committed corpus); a crash stops the run and leaves its input in
# build/fuzz-full/crashes/. Add a crash input to fuzz/corpus/<target>/ once it is fixed,
# so every build replays it.
#   tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset fuzz-full >/dev/null
cmake --build --preset fuzz-full -j "$jobs"
export KELVO_ASSETS_DIR="$PWD/assets"
mkdir -p build/fuzz-full/crashes
for target in build/fuzz-full/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  echo "== $name: ${seconds} s"
  mkdir -p "build/fuzz-full/found/$name"
  code=0
  "$target" -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="build/fuzz-full/crashes/$name-" "build/fuzz-full/found/$name" "fuzz/corpus/$name" \
    >"build/fuzz-full/$name.log" 2>&1 || code=$?
  grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb|SUMMARY|Test unit written)" \
    "build/fuzz-full/$name.log" || true
  [ "$code" = 0 ] || { echo "FAIL: $name found a crash; see build/fuzz-full/$name.log"; exit 1; }
done
echo "== every fuzz target ran ${seconds} s without a finding"
