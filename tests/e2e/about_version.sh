#!/usr/bin/env bash
# The About panel of the course's own bundle shows the version that `course --version` tells:
# both come from the build's project version, the panel's through the content compiler.
#   about_version.sh COURSE
set -uo pipefail
course=$1
version=$("$course" --version | awk '{print $NF}')
shown=$(printf 'tick 203\nclick about\ntick 20\ntext aboutt/exitt2/version\n' |
  "$course" --headless --script - 2>/dev/null)
expected="aboutt/exitt2/version text=Version $version"
if [ -z "$version" ] || [ "$shown" != "$expected" ]; then
  echo "FAIL: expected '$expected', the About panel shows '$shown'"
  exit 1
fi
