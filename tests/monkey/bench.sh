#!/usr/bin/env bash
# Runs the monkey for many steps, split over parallel runs with seeds of their own, and prints
# the seed and step of every failure.
#   tests/monkey/bench.sh [STEPS] [JOBS] [BUILD] [MONKEY OPTIONS...]
# (defaults: 1000000 steps, 4 runs, build-asan, which the tests build under ASan+UBSan).
# Run N uses seed N; SEED_BASE shifts them. Logs go to BUILD/monkey-bench/. Exits non-zero
# when any run failed or crashed.
set -uo pipefail
cd "$(dirname "$0")/../.."
steps="${1:-1000000}" jobs="${2:-4}" build="${3:-build-asan}"
shift $(( $# < 3 ? $# : 3 ))
monkey="$build/tests/monkey/monkey"
[ -x "$monkey" ] || { echo "bench: no $monkey; build the tests first"; exit 2; }
logs="$build/monkey-bench"
mkdir -p "$logs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

per_run=$(( (steps + jobs - 1) / jobs ))
start=$(date +%s)
pids=()
for ((n = 1; n <= jobs; ++n)); do
  seed=$(( ${SEED_BASE:-0} + n ))
  "$monkey" --seed "$seed" --steps "$per_run" --keep-going "$@" \
    >"$logs/seed$seed.out" 2>"$logs/seed$seed.err" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

total=0 failures=0 crashes=0
for ((n = 1; n <= jobs; ++n)); do
  seed=$(( ${SEED_BASE:-0} + n ))
  summary=$(grep -E '^monkey: seed [0-9]+: [0-9]+ steps' "$logs/seed$seed.out")
  echo "${summary:-monkey: seed $seed: no summary (crashed)}"
  done_steps=$(sed -n 's/^monkey: seed [0-9]*: \([0-9]*\) steps.*/\1/p' <<<"$summary")
  total=$(( total + ${done_steps:-0} ))
  failures=$(( failures + $(grep -c 'FAILED at step' "$logs/seed$seed.err") ))
  crashes=$(( crashes + $(grep -c -E 'monkey: (CRASH|HANG)' "$logs/seed$seed.err") ))
  grep -E 'FAILED at step|monkey: (CRASH|HANG)' "$logs/seed$seed.err" | cut -c1-300
done
echo "bench: $total steps in $(( $(date +%s) - start )) s, $crashes crashes or hangs," \
  "$failures invariant breaks or warnings (logs in $logs/)"
exit $status
