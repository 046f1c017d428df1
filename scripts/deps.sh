#!/usr/bin/env bash
# Builds the libraries that the course links statically and that Debian's own builds cannot
# serve: HarfBuzz without glib and cairo without fontconfig, so that text is shaped and drawn
# with the bundle's fonts alone and nothing depends on the fonts a machine has installed.
#
#   scripts/deps.sh [native]   builds them (once) and prints the install prefix
#
# The sources are Debian 12's own source packages at pinned versions, with Debian's patches
# (scripts/lib/debian_sources.sh, shared with the web build's scripts/web/deps.sh). The result
# is kept in the user's cache folder under a key made of those versions and the two scripts,
# and is built again only when one of them changes.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

target="${1:-native}"
if [ "$target" != native ]; then
  echo "deps: unknown target '$target' (native)" >&2
  exit 2
fi

# The versions are the web build's pins (scripts/web/deps.sh), so that both draw alike.
pinned_version() {
  local version
  version="$(sed -n "s/^  $1=//p" "$here/web/deps.sh")"
  if [ -z "$version" ]; then
    echo "deps: no version of $1 pinned in scripts/web/deps.sh" >&2
    exit 1
  fi
  echo "$version"
}
harfbuzz_version="$(pinned_version harfbuzz)"
cairo_version="$(pinned_version cairo)"

cache="${XDG_CACHE_HOME:-$HOME/.cache}/course-level7/deps"
key="$( (echo "$target $harfbuzz_version $cairo_version"; cat "$here/deps.sh" "$here/lib/debian_sources.sh") |
  sha256sum | cut -c1-16)"
prefix="$cache/$target-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

jobs="${COURSE_JOBS:-$(nproc)}"
sources="$cache/sources"
work="$(mktemp -d)"
logs="$work/logs"
trap 'rm -rf "$work"' EXIT
say() { echo "deps: $*" >&2; }
# shellcheck source=lib/debian_sources.sh
source "$here/lib/debian_sources.sh"

ensure_deb_src
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"

# HarfBuzz from its two single-file builds: the shaper with FreeType, and the subsetter.
hb="$work/harfbuzz"
unpack "harfbuzz=$harfbuzz_version" "$hb"
mkdir -p "$prefix/include/harfbuzz" "$work/hb-build"
for unit in harfbuzz harfbuzz-subset; do
  g++ -std=c++17 -O2 -fPIC -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 \
    $(pkg-config --cflags freetype2) -c "$hb/src/$unit.cc" -o "$work/hb-build/$unit.o" &
done
wait
ar rcs "$prefix/lib/libharfbuzz.a" "$work/hb-build/harfbuzz.o"
ar rcs "$prefix/lib/libharfbuzz-subset.a" "$work/hb-build/harfbuzz-subset.o"
cp "$hb"/src/hb.h "$hb"/src/hb-*.h "$prefix/include/harfbuzz/"
hb_upstream="${harfbuzz_version%%+*}"
cat >"$prefix/lib/pkgconfig/harfbuzz.pc" <<EOF
prefix=$prefix
Name: harfbuzz
Description: HarfBuzz text shaping library (static, with FreeType, without glib)
Version: $hb_upstream
Requires.private: freetype2
Libs: -L\${prefix}/lib -lharfbuzz -lm
Cflags: -I\${prefix}/include/harfbuzz
EOF
cat >"$prefix/lib/pkgconfig/harfbuzz-subset.pc" <<EOF
prefix=$prefix
Name: harfbuzz-subset
Description: HarfBuzz font subsetter (static)
Version: $hb_upstream
Requires: harfbuzz
Libs: -L\${prefix}/lib -lharfbuzz-subset
Cflags: -I\${prefix}/include/harfbuzz
EOF

# cairo with the image, PNG and FreeType backends, and SVG for the icon tool.
cairo="$work/cairo"
unpack "cairo=$cairo_version" "$cairo"
(
  cd "$cairo"
  keep_generated_build_files
  ./configure -q --prefix="$prefix" --enable-static --disable-shared --with-pic \
    --enable-ft --disable-fc --enable-png --disable-xlib --disable-xcb --disable-xlib-xrender \
    --disable-ps --disable-pdf --enable-svg --disable-script --disable-interpreter \
    --disable-trace --disable-gobject --disable-valgrind --disable-full-testing \
    --disable-gtk-doc >&2
  make -C src -j "$jobs" >&2
  make -C src install >&2
  cp cairo.pc "$prefix/lib/pkgconfig/" 2>/dev/null || true
) >/dev/null
touch "$prefix/.complete"
echo "$prefix"
