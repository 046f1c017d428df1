#!/usr/bin/env bash
# The real `course --windowed` on a virtual X display (Xvfb): waits for its window, clicks the
# toolbar with xdotool as a learner would, and checks regions of the window's own pixels,
# which the app writes as a PNG when F12 is pressed (hidden option --screenshot), and once the
# opening is over that they equal the headless screenshot of the same tick. Then shrinks
# the window (the stage is stretched to fit, clicks still land) and leaves by the exit button.
#
#   run_window_test.sh COURSE PNG_PROBE
set -euo pipefail
course=$1
probe=$2

if [ -z "${COURSE_GUI_DISPLAY:-}" ]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || {
      echo "gui_window: $tool is missing; scripts/setup.sh installs it"
      exit 1
    }
  done
  export COURSE_GUI_DISPLAY=1
  exec timeout 200 xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

# xvfb-run returns before its server takes connections on a loaded machine: wait for the display
# to answer (bounded), so that the course is never started against a display that is not there.
display_up=0
for _ in $(seq 150); do
  if timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1; then
    display_up=1
    break
  fi
  sleep 0.2
done
[ $display_up = 1 ] || {
  echo "gui_window: FAIL: the virtual display $DISPLAY did not answer within 30 s"
  exit 1
}

work=$(mktemp -d)
app=""
cleanup() {
  if [ -n "$app" ] && kill -0 "$app" 2>/dev/null; then
    kill "$app" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$app" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# On failure the last screenshot is kept at $COURSE_GUI_KEEP, when that is set.
fail() {
  echo "gui_window: FAIL: $*"
  [ -f "$work/app.log" ] && sed 's/^/  course: /' "$work/app.log"
  [ -n "${COURSE_GUI_KEEP:-}" ] && [ -f "$work/shot.png" ] && cp "$work/shot.png" "$COURSE_GUI_KEEP"
  exit 1
}
alive() { kill -0 "$app" 2>/dev/null; }

# The X11, GL and D-Bus libraries that SDL loads keep allocations to the end of the process,
# out of reach of leak suppressions; the other tests check the app's own memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# No sound device (the frames follow the wall clock), and SDL's software renderer without GL:
# the same pixels on any machine, and no GL driver loaded, whose leaks at exit
# LeakSanitizer would report as ours. D-Bus's are suppressed.
here=$(cd "$(dirname "$0")" && pwd)
SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
  LSAN_OPTIONS="suppressions=$here/lsan_suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$course" --windowed --screenshot "$work/shot.png" >"$work/app.log" 2>&1 &
app=$!

wid=""
for _ in $(seq 150); do
  wid=$(timeout 5 xdotool search --onlyvisible --name '^Level 7 English$' 2>/dev/null | head -n1) || true
  [ -n "$wid" ] && break
  alive || fail "course ended before its window opened"
  sleep 0.2
done
[ -n "$wid" ] || fail "no window after 30 s"
timeout 5 xdotool windowfocus "$wid" || true

# The window's size, in WIDTH and HEIGHT.
window_size() {
  eval "$(timeout 5 xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=')"
}
window_size

# click SX SY: a click on the stage point (SX, SY) of the 1280x720 stage, wherever the window
# now shows it (stretched to the window in each direction).
click() {
  timeout 5 xdotool mousemove --window "$wid" $(($1 * WIDTH / 1280)) $(($2 * HEIGHT / 720))
  timeout 5 xdotool click 1
}

# shot: F12, then the window's pixels in $work/shot.png once the frame drawn after the key is
# on screen. The key goes through the same input queue as the clicks before it.
shot() {
  rm -f "$work/shot.png"
  timeout 5 xdotool key F12
  for _ in $(seq 100); do
    [ -f "$work/shot.png" ] && return 0
    alive || fail "course ended while a screenshot was awaited"
    sleep 0.1
  done
  fail "no screenshot 10 s after F12"
}

# region SX SY W H: the window's box for the stage box, as "R G B SPREAD" (see png_probe).
region() {
  local x=$(($1 * WIDTH / 1280)) y=$(($2 * HEIGHT / 720))
  local w=$(($3 * WIDTH / 1280)) h=$(($4 * HEIGHT / 720))
  local size_and_colour
  size_and_colour=$("$probe" "$work/shot.png" "$x" "$y" "$w" "$h") || fail "png_probe failed"
  set -- $size_and_colour
  [ "$1" = "$WIDTH" ] && [ "$2" = "$HEIGHT" ] ||
    fail "the screenshot is $1x$2, the window ${WIDTH}x$HEIGHT"
  echo "$3 $4 $5 $6"
}

# near "R G B SPREAD" R G B: the colour is within 12 of R G B in each channel.
near() {
  local r g b s
  read -r r g b s <<<"$1"
  [ $((r > $2 ? r - $2 : $2 - r)) -le 12 ] && [ $((g > $3 ? g - $3 : $3 - g)) -le 12 ] &&
    [ $((b > $4 ? b - $4 : $4 - b)) -le 12 ]
}
spread() {
  local r g b s
  read -r r g b s <<<"$1"
  echo "$s"
}

panel="16 24 32"          # the conversation panel
backdrop="244 239 230"    # the stage's background
swatch="16 24 32"         # the orange swatch's disc, beside its letter
text_button="92 104 113" # the text button's left part
panel_box="300 260 700 36"
text_box="280 214 540 30" # the line of the conversation
swatch_box="828 378 6 12"
text_button_box="675 378 8 12"
link_box="1132 30 8 24" # the website link, the last part of the opening to come in

# The opening is over once the panel shows a line of text and the toolbar and the website
# link have come in, in two screenshots running (nothing is still fading in).
opened() {
  near "$(region $panel_box)" $panel && [ "$(spread "$(region $text_box)")" -gt 60 ] &&
    near "$(region $text_button_box)" $text_button && [ "$(spread "$(region $link_box)")" -gt 100 ]
}
ready=0
for _ in $(seq 120); do
  shot
  if opened; then
    ready=$((ready + 1))
    [ $ready = 2 ] && break
  else
    ready=0
  fi
  sleep 0.25
done
[ $ready = 2 ] || fail "the opening of the main screen did not end within a minute"
# At the stage's own size the window shows what the headless driver draws, pixel for pixel:
# the frame of the tick the window drew it at, drawn headless, is the same PNG.
tick=$(cat "$work/shot.png.tick") || fail "no tick beside the screenshot"
printf 'tick %s\nscreenshot %s\n' "$tick" "$work/headless.png" |
  "$course" --headless --script - >/dev/null 2>"$work/headless.log" ||
  fail "the headless run failed: $(cat "$work/headless.log")"
cmp -s "$work/shot.png" "$work/headless.png" ||
  fail "the window's pixels at tick $tick differ from the headless screenshot"
near "$(region $swatch_box)" $backdrop || fail "the colour swatches show before the colour button"

click 704 384 # the text button hides the conversation's text
shot
text=$(region $text_box)
near "$text" $panel && [ "$(spread "$text")" -le 8 ] ||
  fail "after the text button the text region is '$text', not plain panel"

click 778 384 # the colour button shows the swatches
shot
near "$(region $swatch_box)" $swatch || fail "no orange swatch after the colour button"

# A smaller window: the stage stretched to 640x480, clicks mapped back to it.
timeout 5 xdotool windowsize "$wid" 640 480
for _ in $(seq 50); do
  window_size
  [ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] && break
  sleep 0.1
done
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] || fail "the window stayed ${WIDTH}x$HEIGHT"
shot
near "$(region $panel_box)" $panel || fail "no panel in the 640x480 window"
near "$(region $swatch_box)" $swatch || fail "no orange swatch in the 640x480 window"
click 778 384 # the colour button again hides them
shot
near "$(region $swatch_box)" $backdrop || fail "the swatches stayed after the second click"

# Escape is the back key, which the course keeps from closing it.
timeout 5 xdotool key Escape
shot
alive || fail "Escape closed the course"

click 1234 42 # the exit button
for _ in $(seq 100); do
  alive || break
  sleep 0.1
done
alive && fail "the exit button did not end the course within 10 s"
status=0
wait "$app" || status=$?
app=""
[ "$status" = 0 ] || fail "course exited with $status"

# Whatever becomes of the sound device (ALSA on this machine, with or without a card), only the
# course speaks on stderr: one line of its own at most, no sound library's messages.
SDL_AUDIODRIVER=alsa SDL_RENDER_DRIVER=software "$course" --windowed >"$work/app.log" 2>&1 &
app=$!
sleep 2
alive || fail "course ended without its sound device"
kill "$app"
wait "$app" 2>/dev/null || true
app=""
if grep -qv '^course: ' "$work/app.log"; then
  fail "stderr holds lines that are not the course's own"
fi
echo "gui_window: passed"
