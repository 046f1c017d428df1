#!/usr/bin/env bash
# The pictures in docs/screens/ are the screens that the screen check checks: one PNG per
# script in tests/screens/scripts/, none besides, each named in docs/screens/README.md.
# scripts/screens.sh makes them.
#   pictures_listed.sh REPOSITORY
set -uo pipefail
top=$1 status=0
for script in "$top"/tests/screens/scripts/*.txt; do
  name=$(basename "$script" .txt)
  if [ ! -f "$top/docs/screens/$name.png" ]; then
    echo "docs/screens/$name.png is missing: run scripts/screens.sh"
    status=1
  fi
  if ! grep -q "\`$name.png\`" "$top/docs/screens/README.md"; then
    echo "docs/screens/README.md does not name $name.png"
    status=1
  fi
done
for picture in "$top"/docs/screens/*.png; do
  name=$(basename "$picture" .png)
  if [ ! -f "$top/tests/screens/scripts/$name.txt" ]; then
    echo "docs/screens/$name.png has no script tests/screens/scripts/$name.txt"
    status=1
  fi
done
exit $status
