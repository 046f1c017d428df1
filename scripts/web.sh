#!/usr/bin/env bash
# The course's WebAssembly build, in build-web/.
#   scripts/web.sh [build]  sets up, builds the libraries from Debian's sources (once, into the
#                           user's cache folder: scripts/web/deps.sh) and the course
#   scripts/web.sh test     builds, then runs the unit tests and the end-to-end cases under Node
#                           and the site's own tests (web/tests/site/), then the course as a phone
#                           in headless Chromium, Firefox and WebKitGTK (web/tests/)
#   scripts/web.sh bench [--seconds N] [--slowdown N] [--record line|tone]  builds, then
#                           measures the site on the emulated phone, lesson 1 played N seconds
#                           (default 60), the processor slowed N times (default 4); with
#                           --record, the frames while a 5 s recording is heard instead
#                           (web/tests/bench.mjs)
#   scripts/web.sh serve    serves the site folder build-web/site/ at http://127.0.0.1:8080/
# The course's content is compiled by the native build in the folder COURSE_NATIVE_BUILD names
# (scripts/test.sh lends its optimised build), else in build/ (as scripts/app.sh makes it), or
# in build-opt/ when scripts/test.sh has made that one only.
# COURSE_JOBS sets the number of parallel build jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
command=${1:-build}
jobs=${COURSE_JOBS:-2}
native=${COURSE_NATIVE_BUILD:-build}
if [ -z "${COURSE_NATIVE_BUILD:-}" ] && [ ! -e build/CMakeCache.txt ] && [ -e build-opt/CMakeCache.txt ]; then
  native=build-opt
fi

setup() {
  local packages
  mapfile -t packages < <(grep -v '^#' scripts/web/packages.txt)
  scripts/setup.sh "${packages[@]}"
}

build() {
  setup
  # The bundle, compiled by the native content compiler, and the icon, drawn by the native tool.
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$native" --target bundle icons -j "$jobs"

  local prefix
  prefix=$(WEB_JOBS=$jobs scripts/web/deps.sh | tail -n 1)
  export NODE_PATH=/usr/share/nodejs
  export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig PKG_CONFIG_PATH=
  # The libraries are static: pkg-config names what they need in turn (--static).
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DCOURSE_WERROR=ON \
    -DCOURSE_BENCH=OFF -DCOURSE_DEPS_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="node;--no-experimental-fetch" -DPKG_CONFIG_ARGN=--static \
    -DCOURSE_WEB_BUNDLE="$PWD/$native/bundle" >/dev/null
  cmake --build build-web -j "$jobs"
  # The static site: the page, the module, the bundle and the service worker.
  node scripts/web/assemble_site.js --page web/site --icons "$native/icons" --bundle "$native/bundle" \
    --out build-web/site
}

case $command in
  build) build ;;
  test)
    build
    NODE_PATH=/usr/share/nodejs ctest --test-dir build-web --output-on-failure -j "$jobs"
    node --test web/tests/site/
    # The browser tests hold the page's frames against the desktop's headless course.
    cmake --build "$native" --target course -j "$jobs"
    COURSE_NATIVE="$PWD/$native/course" web/tests/run.sh test
    ;;
  bench)
    build
    # The browser tests' runner wants the desktop's course beside the site.
    cmake --build "$native" --target course -j "$jobs"
    COURSE_NATIVE="$PWD/$native/course" web/tests/run.sh bench "${@:2}"
    ;;
  serve) exec node scripts/web/serve.js --root build-web/site "${@:2}" ;;
  *)
    echo "usage: scripts/web.sh [build|test|bench [--seconds N] [--slowdown N] [--record line|tone]|serve [--port N]]" >&2
    exit 2
    ;;
esac
