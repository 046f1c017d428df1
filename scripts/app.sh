#!/usr/bin/env bash
# Sets up, builds and runs the course. Extra arguments go to `course` (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target course -j "${COURSE_JOBS:-$(nproc)}"
exec ./build/course "$@"
