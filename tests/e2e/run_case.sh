#!/usr/bin/env bash
# Runs one end-to-end case: `course --headless` on the case's fixture bundle with its script,
# and compares standard output and the exit code with what the case expects.
#   run_case.sh COURSE CASE_DIR FIXTURES_DIR [--update]
# A case folder holds script.txt, expected.txt (standard output), bundle.txt (the name of a
# fixture bundle under FIXTURES_DIR/bundles, a path relative to the repository's top, or
# "default" for the course's own bundle that the build compiles) and optionally
# expected_exit.txt (default 0). --update rewrites expected.txt from the run.
set -uo pipefail
course=$(realpath "$1") case_dir=$(realpath "$2") fixtures=$(realpath "$3") update=${4:-}

bundle_name=$(tr -d '[:space:]' < "$case_dir/bundle.txt")
content=()
if [ "$bundle_name" != "default" ]; then
  bundle="$fixtures/bundles/$bundle_name"
  [ -d "$bundle" ] || bundle="$fixtures/../../$bundle_name"
  content=(--content "$bundle")
fi
expected_exit=0
[ -f "$case_dir/expected_exit.txt" ] && expected_exit=$(tr -d '[:space:]' < "$case_dir/expected_exit.txt")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$course" --headless "${content[@]}" --script "$case_dir/script.txt") \
  > "$work/stdout" 2> "$work/stderr"
code=$?

if [ "$update" = "--update" ]; then
  cp "$work/stdout" "$case_dir/expected.txt"
  echo "updated $case_dir/expected.txt (exit $code)"
  exit 0
fi

status=0
if ! diff -u "$case_dir/expected.txt" "$work/stdout"; then
  echo "FAIL: standard output differs from $case_dir/expected.txt"
  status=1
fi
if [ "$code" != "$expected_exit" ]; then
  echo "FAIL: exit code $code, expected $expected_exit"
  status=1
fi
if [ $status -ne 0 ]; then
  echo "--- standard error:"
  cat "$work/stderr"
fi
exit $status
