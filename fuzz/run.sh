#!/usr/bin/env bash
# Builds the bundle loader's fuzzer in build-fuzz/ and runs it for a bounded time.
#   fuzz/run.sh [SECONDS]    (default 60)
# Prints the executions reached. Exits non-zero when the fuzzer finds a crash, a leak, a
# timeout or a broken promise of the loader; the input is then in build-fuzz/artifacts/ and
# belongs in tests/fixtures/fuzz-regressions/ once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build-fuzz

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${COURSE_JOBS:-2}" --target bundle_loader_fuzz
mkdir -p "$build/corpus" "$build/artifacts"

echo "fuzz: running bundle_loader_fuzz for $seconds s"
log="$build/fuzz.log"
set +e
# New inputs go to the first folder; the seeds in fuzz/corpus/bundle are only read.
"$build/bundle_loader_fuzz" "$build/corpus" fuzz/corpus/bundle \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -dict=fuzz/bundle.dict -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
  >"$log" 2>&1
status=$?
set -e

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
if [ "$status" -ne 0 ]; then
  grep -E "ERROR|SUMMARY|violation|Test unit written" "$log" || tail -n 30 "$log"
  echo "fuzz: FAILED after ${runs:-?} executions; see $log and $build/artifacts/"
  exit "$status"
fi
echo "fuzz: ${runs:-?} executions in $seconds s, no failure"
