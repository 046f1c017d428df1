#!/usr/bin/env bash
# Runs one end-to-end case: `course --headless` on the case's fixture bundle with its script,
# and compares standard output, standard error and the exit code with what the case expects.
#   run_case.sh COURSE CASE_DIR FIXTURES_DIR [--update]
# A case folder holds script.txt, expected.txt (standard output) and optionally bundle.txt (the
# name of a fixture bundle under FIXTURES_DIR/bundles or a path relative to the repository's
# top; without it, or with "default", the course's own bundle that the build compiles),
# expected_stderr.txt (standard error, empty when absent: a content warning fails the case
# unless it is expected) and expected_exit.txt (default 0). --update rewrites expected.txt
# and expected_stderr.txt (only kept when there is something on standard error) from the run.
set -uo pipefail
course=$(realpath "$1") case_dir=$(realpath "$2") fixtures=$(realpath "$3") update=${4:-}

bundle_name=default
[ -f "$case_dir/bundle.txt" ] && bundle_name=$(tr -d '[:space:]' < "$case_dir/bundle.txt")
content=() bundle=
if [ "$bundle_name" != "default" ]; then
  bundle="$fixtures/bundles/$bundle_name"
  [ -d "$bundle" ] || bundle="$fixtures/../../$bundle_name"
  # Given through a link in the work folder, so that a message that names the bundle folder
  # reads the same on every machine.
  content=(--content bundle)
fi
expected_exit=0
[ -f "$case_dir/expected_exit.txt" ] && expected_exit=$(tr -d '[:space:]' < "$case_dir/expected_exit.txt")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -z "$bundle" ] || ln -s "$(realpath "$bundle")" "$work/bundle"
# A sanitizer build lists the leak suppressions it used at exit; that is no output of the app.
(cd "$work" && LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0" "$course" --headless "${content[@]}" --script "$case_dir/script.txt") \
  > "$work/stdout" 2> "$work/stderr"
code=$?

if [ "$update" = "--update" ]; then
  cp "$work/stdout" "$case_dir/expected.txt"
  if [ -s "$work/stderr" ]; then
    cp "$work/stderr" "$case_dir/expected_stderr.txt"
  else
    rm -f "$case_dir/expected_stderr.txt"
  fi
  echo "updated $case_dir/expected.txt and its standard error (exit $code)"
  exit 0
fi

expected_stderr="$case_dir/expected_stderr.txt"
[ -f "$expected_stderr" ] || expected_stderr=/dev/null

status=0
if ! diff -u "$case_dir/expected.txt" "$work/stdout"; then
  echo "FAIL: standard output differs from $case_dir/expected.txt"
  status=1
fi
if ! diff -u --label expected_stderr.txt --label stderr "$expected_stderr" "$work/stderr"; then
  echo "FAIL: standard error differs from $case_dir/expected_stderr.txt (empty when absent)"
  status=1
fi
if [ "$code" != "$expected_exit" ]; then
  echo "FAIL: exit code $code, expected $expected_exit"
  status=1
fi
exit $status
