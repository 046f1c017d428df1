#!/usr/bin/env bash
# Plays the course in its real window for MINUTES (default 20) into the null sink of a private
# PulseAudio server, which takes sound in real time as a sound card does, while recording what
# the sink receives. Then checks:
#   - the app's own sound report: underruns and the lowest level the sound queue fell to;
#   - the recording against the headless mix of the same frames, sample for sample: a dropout
#     or a slip of the frame clock shows as a difference followed by more sound.
# Without a display it starts Xvfb. The app is built by scripts/app.sh (build/course).
#
#   bench/sound_soak.sh [MINUTES] [COURSE]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-20}"
seconds="$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')"
[ "$seconds" -ge 5 ] || { echo "soak: MINUTES must be at least 0.1"; exit 2; }
course="${2:-build/course}"
source bench/private_audio.sh
bench_require "soak" "$course" pulseaudio pactl parec python3 sox
bench_start course-soak soak
bench_pulse "sink_name=soak rate=44100 format=float32le channels=2"
bench_display

parec --latency-msec=10 -d soak.monitor --format=float32le --rate=44100 --channels=2 \
  --file-format=wav "$work/heard.wav" &
recorder=$!
pids+=("$recorder")
sleep 0.5

echo "soak: playing $minutes min on $DISPLAY into a PulseAudio null sink"
SDL_AUDIODRIVER=pulseaudio "$course" --windowed --sound-report 2>"$work/report.txt" &
app=$!
sleep "$seconds"
kill -TERM "$app"
status=0
wait "$app" || status=$?
sleep 0.5
kill -INT "$recorder"
wait "$recorder" || true
cat "$work/report.txt"
[ "$status" -eq 0 ] || { echo "soak: course exited with $status"; exit 1; }

# The same frames, mixed headless; a little longer than the window ran.
ticks=$(((seconds + 30) * 25))
printf 'audio %s\ntick %d\naudio stop\n' "$work/mixed.wav" "$ticks" |
  "$course" --headless --script - >/dev/null
sox -V1 "$work/heard.wav" -t f32 "$work/heard.f32"
sox -V1 "$work/mixed.wav" -t f32 "$work/mixed.f32"
result=0
python3 bench/compare_streams.py "$work/heard.f32" "$work/mixed.f32" || result=1
grep -q " 0 underruns" "$work/report.txt" || { echo "soak: the app saw underruns"; result=1; }
grep -q "then no sound" "$work/report.txt" && { echo "soak: the app lost the device"; result=1; }
[ "$result" -eq 0 ] && echo "soak: passed" || echo "soak: FAILED"
exit "$result"
