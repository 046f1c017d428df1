#!/usr/bin/env bash
# Builds the fuzzers in build-fuzz/ and runs each for a bounded time or number of executions.
#   fuzz/run.sh [SECONDS]            each target for SECONDS (default 60)
#   fuzz/run.sh --runs N             each target to N executions (the bench: --runs 10000000)
#   FUZZ_TARGETS="script_parser_fuzz" fuzz/run.sh ...   only the targets named
# Prints the executions each target reached. Exits non-zero when a fuzzer finds a crash, a
# leak, a timeout or a broken promise; the input is then in build-fuzz/artifacts/ and belongs
# in tests/fixtures/fuzz-regressions/ (the script parser's in script-parser/) once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--runs" ]; then
  limit=(-runs="${2:?--runs needs a number}") what="to ${2} executions"
else
  limit=(-max_total_time="${1:-60}") what="for ${1:-60} s"
fi
build=build-fuzz
targets=(${FUZZ_TARGETS:-bundle_loader_fuzz script_parser_fuzz})

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${COURSE_JOBS:-$(nproc)}" --target "${targets[@]}"

# Per target: its seeds (only read), its dictionary and the longest input it is given.
options() {
  case "$1" in
    bundle_loader_fuzz) echo "fuzz/corpus/bundle -dict=fuzz/bundle.dict -max_len=4096" ;;
    script_parser_fuzz) echo "fuzz/corpus/script -dict=fuzz/script.dict -max_len=512" ;;
    *) echo "fuzz: no target $1" >&2; exit 2 ;;
  esac
}

# Each target runs on a processor of its own, all at once; their reports follow in order.
pids=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus" "$build/artifacts"
  echo "fuzz: running $target $what"
  # New inputs go to the first folder; the seeds are only read.
  # shellcheck disable=SC2046
  "$build/$target" "$corpus" $(options "$target") "${limit[@]}" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 >"$build/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log="$build/$target.log"
  set +e
  wait "${pids[$i]}"
  code=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  if [ "$code" -ne 0 ]; then
    grep -E "ERROR|SUMMARY|violation|script parser|Test unit written" "$log" || tail -n 30 "$log"
    echo "fuzz: $target FAILED after ${runs:-?} executions; see $log and $build/artifacts/"
    status=$code
  else
    echo "fuzz: $target: ${runs:-?} executions (${rate:-?} per second), no failure"
  fi
done
exit "$status"
