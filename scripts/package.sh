#!/usr/bin/env bash
# Builds the Debian package from the plain optimised build (build-opt/, made by
# scripts/test.sh, or made here) and checks it as a learner's machine would have it: the package
# is unpacked into a throw-away root, its desktop entry and icons are where desktops look, and
# the installed `course` finds its own content and runs a short headless script; apt resolves
# its dependencies, and as root it is installed for real and started from its desktop entry.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs="${COURSE_JOBS:-$(nproc)}"
build=build-opt

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOURSE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/level7-english_*.deb)
echo "package: $deb"
dpkg-deb -I "$deb" | sed -n 's/^ \(Depends\|Recommends\|Installed-Size\):/  \1:/p'

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for f in usr/bin/course usr/share/applications/level7-english.desktop \
         usr/share/icons/hicolor/48x48/apps/level7-english.png \
         usr/share/icons/hicolor/scalable/apps/level7-english.svg \
         usr/share/level7-english/bundle/bundle.yaml; do
  [ -e "$root/$f" ] || { echo "package: FAILED, $f is missing"; exit 1; }
done
grep -q '^Exec=course$' "$root/usr/share/applications/level7-english.desktop"

# The installed program, moved away from the build, on its own content.
expected="txtcon frame=1 label=- playing=0 visible=1"
got=$(printf 'tick 210\nstate txtcon\n' | (cd "$root" && ./usr/bin/course --headless))
if [ "$got" != "$expected" ]; then
  echo "package: FAILED, the installed course printed '$got', expected '$expected'"
  exit 1
fi
"$root/usr/bin/course" --version
echo "package: the installed course runs on its own content"

# apt must find every declared dependency on this Debian release. As root (CI), the package is
# really installed, started the way the desktop entry starts it, and removed again.
apt-get install -s "./$deb" >/dev/null
if [ "$(id -u)" = 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "./$deb" \
    >"$root/apt.log" 2>&1 || { cat "$root/apt.log"; exit 1; }
  launch=$(sed -n 's/^Exec=//p' /usr/share/applications/level7-english.desktop)
  got=$(printf 'tick 210\nstate txtcon\n' | (cd / && $launch --headless))
  apt-get remove -y -q level7-english >"$root/apt.log" 2>&1 || { cat "$root/apt.log"; exit 1; }
  if [ "$got" != "$expected" ]; then
    echo "package: FAILED, '$launch' from the desktop entry printed '$got', expected '$expected'"
    exit 1
  fi
  echo "package: installed with apt, started from its desktop entry, removed"
fi
