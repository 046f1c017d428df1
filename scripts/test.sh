#!/usr/bin/env bash
# Sets up, builds and runs every test twice: under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/), and in a plain optimised build (build-opt/),
# where faults that the sanitizers hide (a freed address handed out again, say) show up. Then
# the web build (scripts/web.sh test: its unit tests and end-to-end cases under Node, the course
# in headless Chromium as a phone), on the optimised build's bundle. Last, the fuzzers (the
# bundle loader's and the script parser's) run for a bounded time each.
# Builds run one job per processor this may use, unless COURSE_JOBS says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs="${COURSE_JOBS:-$(nproc)}"

# configure DIR CMAKE_ARGS...: sets up the build folder DIR for the tests.
configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCOURSE_WERROR=ON -DCOURSE_BENCH=OFF "$@" >/dev/null
}

# run_suite DIR CMAKE_ARGS...: configures, builds and runs the tests in DIR. A failing test
# does not stop the other suite: both builds' results are shown, and the script fails at the end.
failed=()
run_suite() {
  local dir=$1
  shift
  echo "test: $dir"
  configure "$dir" "$@"
  cmake --build "$dir" -j "$jobs"
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" || failed+=("$dir")
}

opt=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOURSE_SANITIZE=)
# Both suites' bundles are compiled by the optimised coursec: a sanitized one takes about ten
# minutes over the content alone. Its unit tests still run in both suites.
configure build-opt "${opt[@]}"
cmake --build build-opt -j "$jobs" --target coursec
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DCOURSE_SANITIZE=address,undefined \
  -DCOURSE_HOST_COURSEC="$PWD/build-opt/tools/coursec/coursec"
run_suite build-opt "${opt[@]}"

echo "test: build-web"
COURSE_JOBS=$jobs COURSE_NATIVE_BUILD=build-opt scripts/web.sh test || failed+=(build-web)

fuzz/run.sh "${COURSE_FUZZ_SECONDS:-60}"

if [ ${#failed[@]} -gt 0 ]; then
  echo "test: tests failed in ${failed[*]}" >&2
  exit 1
fi
