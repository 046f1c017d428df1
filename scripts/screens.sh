#!/usr/bin/env bash
# Builds the course and regenerates the pictures in docs/screens/: one PNG per screen script in
# tests/screens/scripts/ (the screens that the screen_check test checks), each the stage as the
# headless course draws it once the script has run. Pictures of screens that are no longer
# listed are removed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target course -j "${COURSE_JOBS:-$(nproc)}"

out=docs/screens
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
declare -A listed
for script in tests/screens/scripts/*.txt; do
  name=$(basename "$script" .txt)
  listed[$name]=1
  # A screen script prints nothing: anything it prints (a clip that is absent, an `until` that
  # does not arrive) means that it no longer reaches its screen, and its picture is left as it
  # was.
  # The scripts' own files (a sound fed as the microphone) go to the work folder.
  if ! printed=$({ cat "$script"; echo "screenshot $work/$name.png"; } |
                 (cd "$work" && "$root/build/course" --headless --script -) 2>&1) ||
     [ -n "$printed" ]; then
    echo "screens: $script did not reach its screen:" >&2
    echo "$printed" >&2
    status=1
    continue
  fi
  mv "$work/$name.png" "$out/$name.png"
  echo "screens: $out/$name.png"
done
for picture in "$out"/*.png; do
  [ -e "$picture" ] || continue
  name=$(basename "$picture" .png)
  if [ -z "${listed[$name]:-}" ]; then
    rm "$picture"
    echo "screens: removed $picture (no such screen)"
  fi
done
exit $status
