#!/usr/bin/env bash
# The voice recorder in the real window, recording a test tone from a virtual microphone and
# playing it back: the tone heard in the played output must have the frequency that was fed
# (within 1 %), so a recording plays back at the speed at which it was recorded. A private
# PulseAudio server gives the microphone (the monitor of a null sink that a 1000 Hz tone is
# played into) and the output (another null sink, recorded); Xvfb gives the display when
# there is none. Clicks come from xdotool, at the recorder's buttons.
#
#   bench/recorder_tone.sh [COURSE] [HZ]      (default build/course, 1000 Hz)
set -euo pipefail
cd "$(dirname "$0")/.."
course="${1:-build/course}" hz="${2:-1000}"
source bench/private_audio.sh
bench_require "tone" "$course" pulseaudio pactl parec paplay python3 sox xdotool Xvfb
bench_start course-tone tone
bench_pulse "sink_name=out rate=44100 format=float32le channels=2" \
  "sink_name=mic rate=44100 format=float32le channels=1"
pactl set-default-sink out
pactl set-default-source mic.monitor
bench_display

sox -V1 -n -r 44100 -c 1 -b 16 "$work/tone.wav" synth 60 sine "$hz" vol 0.5
paplay -d mic "$work/tone.wav" &
pids+=($!)

SDL_AUDIODRIVER=pulseaudio "$course" --windowed 2>"$work/app.txt" &
pids+=($!)
wid=""
for _ in $(seq 50); do
  wid=$(timeout 5 xdotool search --onlyvisible --name '^Level 7 English$' 2>/dev/null | head -n1) || true
  [ -n "$wid" ] && break
  sleep 0.2
done
[ -n "$wid" ] || { echo "tone: no window"; cat "$work/app.txt"; exit 1; }
eval "$(timeout 5 xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=')"
click() {
  timeout 5 xdotool mousemove --window "$wid" $(($1 * WIDTH / 1280)) $(($2 * HEIGHT / 720))
  timeout 5 xdotool click 1
}
sleep 9            # the main screen's opening frames
click 1172 580     # the recorder
sleep 2
click 455 355      # record
sleep 3
click 455 355      # stop
sleep 0.5
parec --latency-msec=10 -d out.monitor --format=float32le --rate=44100 --channels=2 \
  --file-format=wav "$work/heard.wav" &
recorder=$!
pids+=("$recorder")
sleep 0.3
click 615 355      # play
sleep 2.5
kill -INT "$recorder"
wait "$recorder" || true

sox -V1 "$work/heard.wav" -c 1 -t f32 "$work/heard.f32"
python3 - "$work/heard.f32" "$hz" <<'PY'
import array, math, sys
samples = array.array("f")
with open(sys.argv[1], "rb") as f:
    samples.frombytes(f.read())
fed = float(sys.argv[2])
# The loudest second of the playback, then the strongest frequency near the fed one (Goertzel).
rate, n = 44100, 44100
best_at, best = 0, -1.0
for start in range(0, max(1, len(samples) - n), rate // 4):
    e = sum(x * x for x in samples[start:start + n:16])
    if e > best: best_at, best = start, e
part = samples[best_at:best_at + n]
def power(f):
    w = 2 * math.pi * f / rate; c = 2 * math.cos(w); s1 = s2 = 0.0
    for x in part:
        s1, s2 = x + c * s1 - s2, s1
    return s1 * s1 + s2 * s2 - c * s1 * s2
freqs = [fed * (0.9 + 0.001 * k) for k in range(201)]
peak = max(freqs, key=power)
off = abs(peak - fed) / fed * 100
print(f"tone: fed {fed:.0f} Hz, heard {peak:.1f} Hz ({off:.2f} % off) in the played recording")
sys.exit(0 if off <= 1.0 else 1)
PY
