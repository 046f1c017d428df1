#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the course needs, and the
# packages named as arguments (scripts/web.sh names those of the web build).
# Safe to run again: it installs only what is missing. HarfBuzz and cairo are built from
# Debian's source packages by scripts/deps.sh, which the build runs when it is configured.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git file
  libgtest-dev libgmock-dev libbenchmark-dev
  libyaml-cpp-dev nlohmann-json3-dev libsndfile1-dev libvorbis-dev
  clang libclang-rt-14-dev clang-format
  libfreetype-dev libpixman-1-dev libpng-dev zlib1g-dev dpkg-dev xz-utils fonts-dejavu-core
  fonts-dejavu-extra
  festival festvox-us-slt-hts flite sox espeak-ng
  librubberband-dev libsamplerate0-dev libaubio-dev libfftw3-dev
  pocketsphinx pocketsphinx-en-us libpocketsphinx-dev libsphinxbase-dev
  libsdl2-dev xvfb xauth xdotool
  pulseaudio pulseaudio-utils python3
  nginx-light libnginx-mod-http-brotli-static openssl
  # The browsers the web build is tested in besides Chromium (web/tests/): Firefox, and
  # WebKitGTK's WebDriver with the MiniBrowser of its library, under xvfb-run.
  firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "setup: installing ${missing[*]}"
# Another package manager at work (an unattended upgrade, a second setup) holds apt's and dpkg's
# locks for a while: apt waits for them, up to ten minutes, instead of failing at once.
lock_wait=(-o DPkg::Lock::Timeout=600)
if $sudo fuser /var/lib/dpkg/lock-frontend /var/lib/apt/lists/lock >/dev/null 2>&1; then
  echo "setup: another package manager holds the lock; waiting for it (up to 10 minutes)"
fi
$sudo apt-get "${lock_wait[@]}" update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock_wait[@]}" install -y -qq \
  --no-install-recommends "${missing[@]}"
