# Sourced by the benches that run the real window on a real-time sound server: a work folder
# removed at exit with every process started into `pids`, a PulseAudio server of their own
# apart from any the desktop runs, and Xvfb when there is no display.
#   bench_start WORK_PREFIX TAG          sets $work and the exit trap; TAG starts messages
#   bench_pulse NULL_SINK_ARGS...        starts the server with one null sink per argument
#   bench_display                        starts Xvfb unless DISPLAY is set
#   bench_require TAG COURSE TOOL...     exits with 2 unless every tool and the course are there

bench_require() {
  local tag=$1 course=$2 tool
  shift 2
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tag: $tool is missing (scripts/setup.sh)"; exit 2; }
  done
  [ -x "$course" ] || { echo "$tag: no $course (scripts/app.sh builds it)"; exit 2; }
}

bench_start() {
  work="$(mktemp -d "/tmp/$1.XXXXXX")"
  bench_tag="$2"
  pids=()
  trap bench_cleanup EXIT
}

bench_cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}

bench_pulse() {
  export XDG_RUNTIME_DIR="$work/run" HOME="$work"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  local loads=()
  for sink in "$@"; do loads+=(--load="module-null-sink $sink"); done
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=file:"$work/pulse.log" \
    "${loads[@]}" --load="module-native-protocol-unix" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl info >/dev/null 2>&1 || {
    echo "$bench_tag: PulseAudio did not start"
    cat "$work/pulse.log"
    exit 1
  }
}

bench_display() {
  [ -z "${DISPLAY:-}" ] || return 0
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1280x720x24 >/dev/null 2>&1 &
  pids+=($!)
  read -r -t 10 -u "$fd" number || { echo "$bench_tag: Xvfb did not start"; exit 1; }
  export DISPLAY=":$number"
}
