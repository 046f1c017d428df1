#!/usr/bin/env bash
# Runs the web build's tests in headless Chromium, or its bench, on a built site.
#   web/tests/run.sh test|bench [ARGS...]
# COURSE_SITE (default build-web/site), COURSE_NATIVE (default build/course) and
# COURSE_BROWSER_OUT (default build-web/browser-tests) say where things are.
# The Node modules come from the lock file alone, with no install scripts (so no browser
# download: the tests drive Debian's chromium), from npm's cache when it has them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
command=${1:-test}
shift || true

# The lock names no download address of its own: each package comes from npm's configured
# registry by its name and version, checked against the lock's integrity hash.
if grep -q '"resolved"' "$here/package-lock.json"; then
  echo "web tests: package-lock.json names download addresses; it should name none" \
    "(npm install --omit-lockfile-registry-resolved writes it so)" >&2
  exit 1
fi
stamp=$here/node_modules/.course-lock
if ! cmp -s "$here/package-lock.json" "$stamp"; then
  (cd "$here" && npm ci --ignore-scripts --prefer-offline --no-audit --no-fund --loglevel=error)
  cp "$here/package-lock.json" "$stamp"
fi

export COURSE_SITE=${COURSE_SITE:-$top/build-web/site}
export COURSE_NATIVE=${COURSE_NATIVE:-$top/build/course}
export COURSE_BROWSER_OUT=${COURSE_BROWSER_OUT:-$top/build-web/browser-tests}
for need in "$COURSE_SITE/index.html" "$COURSE_NATIVE"; do
  [ -e "$need" ] || { echo "web tests: $need is missing (scripts/web.sh build makes it)" >&2; exit 1; }
done
mkdir -p "$COURSE_BROWSER_OUT"
cd "$here"
case $command in
  test) exec node --test --test-reporter=spec "$@" support.test.mjs course.test.mjs faults.test.mjs deployed.test.mjs ;;
  bench) exec node bench.mjs "$@" ;;
  *)
    echo "usage: web/tests/run.sh test|bench [ARGS...]" >&2
    exit 2
    ;;
esac
