#!/usr/bin/env bash
# What the real window costs while a lesson plays: `course --windowed` plays lesson 1 into the
# null sink of a private PulseAudio server (real-time, as a sound card) on Xvfb, pinned to one
# core, for SECONDS (default 40). Reported per run: the peak resident memory (VmHWM) and the
# share of one core it used (utime + stime over wall time) from 10 s in, once the opening is
# over, to the end; then the medians. On a shared machine the CPU figure is noisy: take the
# median of several runs.
#
#   bench/window_cost.sh [SECONDS] [RUNS] [COURSE]     (default 40 s, 3 runs, build/course)
#
# COURSE_BENCH_CPU picks the core (default 1). SDL_RENDER_DRIVER=opengl or software, and
# SDL_AUDIODRIVER=dummy, pass through to the app to compare its choices.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-40}" runs="${2:-3}" course="${3:-build/course}"
cpu="${COURSE_BENCH_CPU:-1}"
settle=10
[ "$seconds" -gt "$settle" ] || { echo "cost: SECONDS must be more than $settle"; exit 2; }
source bench/private_audio.sh
bench_require "cost" "$course" pulseaudio pactl Xvfb taskset
bench_start course-cost cost
bench_pulse "sink_name=cost rate=44100 format=float32le channels=2"
bench_display

ticks_per_second=$(getconf CLK_TCK)
# cpu_ticks PID: utime + stime of the process (all its threads), in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
now_ns() { date +%s%N; }

driver="${SDL_AUDIODRIVER:-pulseaudio}"
echo "cost: ${seconds} s of lesson 1 on core $cpu, sound $driver, renderer ${SDL_RENDER_DRIVER:-as the app picks}"
rss=() share=()
for run in $(seq "$runs"); do
  SDL_AUDIODRIVER="$driver" taskset -c "$cpu" "$course" --windowed 2>"$work/app.txt" &
  app=$!
  pids+=("$app")
  sleep "$settle"
  t0=$(now_ns) c0=$(cpu_ticks "$app")
  sleep $((seconds - settle))
  t1=$(now_ns) c1=$(cpu_ticks "$app")
  peak=$(awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$app/status")
  kill -TERM "$app"
  wait "$app" || { echo "cost: course failed"; cat "$work/app.txt"; exit 1; }
  percent=$(awk -v c=$((c1 - c0)) -v hz="$ticks_per_second" -v ns=$((t1 - t0)) \
    'BEGIN { printf "%.1f", 100 * c / hz / (ns / 1e9) }')
  echo "cost: run $run: peak RSS $peak MiB, CPU $percent % of a core"
  rss+=("$peak") share+=("$percent")
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "cost: median peak RSS $(median "${rss[@]}") MiB, CPU $(median "${share[@]}") % of a core"
