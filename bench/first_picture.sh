#!/usr/bin/env bash
# How soon the real window shows the course: the time from the exec of `course` to its first
# picture on the X display (most of a grid of patches across the screen neither black nor what
# the screen showed before), watched from outside by bench/first_picture.c, which polls the
# screen's pixels every millisecond. RUNS runs (default 5) each, in a 1280x720 window and full
# screen, with SDL's dummy sound driver and with the idle null sink of a private PulseAudio
# server; then the median of each. Xvfb gives the display (a fresh one, whatever DISPLAY says,
# so that nothing else is on the screen).
#
#   bench/first_picture.sh [RUNS] [COURSE]      (default 5 runs, build/course)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}" course="${2:-build/course}"
source bench/private_audio.sh
bench_require "first picture" "$course" pulseaudio pactl Xvfb cc
bench_start course-first-picture "first picture"
cc -O2 -o "$work/first_picture" bench/first_picture.c -lX11
bench_pulse "sink_name=idle rate=44100 format=float32le channels=2"
unset DISPLAY
bench_display

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for sound in dummy pulseaudio; do
  for mode in --windowed ""; do
    times=()
    for _ in $(seq "$runs"); do
      # The sink is idle again once the last run's stream has gone.
      for _ in $(seq 50); do
        pactl list sinks short | grep -q RUNNING || break
        sleep 0.1
      done
      line=$(SDL_AUDIODRIVER=$sound "$work/first_picture" 10 "$course" $mode 2>/dev/null) || true
      ms=$(awk '{ print $4 }' <<<"$line")
      [ "$ms" != none ] && [ -n "$ms" ] || { echo "first picture: no picture in 10 s ($line)"; exit 1; }
      times+=("$ms")
    done
    printf 'first picture: %-10s %-11s median %4d ms (runs: %s)\n' "$sound" \
      "${mode:-fullscreen}" "$(median "${times[@]}")" "${times[*]}"
  done
done
