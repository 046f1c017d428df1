#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and end-to-end tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the bundle loader's fuzzer for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs="${COURSE_JOBS:-2}"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCOURSE_WERROR=ON \
  -DCOURSE_SANITIZE=address,undefined -DCOURSE_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

fuzz/run.sh "${COURSE_FUZZ_SECONDS:-60}"
