#!/usr/bin/env bash
# Builds the libraries that the course's WebAssembly build links, from Debian 12's own source
# packages at the versions pinned below, with emscripten into a prefix in the user's cache
# folder: ~/.cache/course-level7/web-deps/<key>. The key is a hash of this script (the pins and
# every build recipe), of the patches beside it and of emcc's version, so a prefix is built
# once and reused by every build folder until one of those changes. An interrupted build
# resumes at the library it stopped at. Prints the prefix on the last line of standard output; progress goes to stderr.
#   scripts/web/deps.sh
# WEB_JOBS sets the parallel jobs of each library's build (default: the number of cores).
# WEB_DEPS_KEY names the prefix instead of the hash, for working on a recipe.
set -euo pipefail

# Source package=version, in build order (a library after those it needs).
pins=(
  zlib=1:1.2.13.dfsg-1
  libpng1.6=1.6.39-2+deb12u5
  freetype=2.12.1+dfsg-5+deb12u4
  pixman=0.42.2-1
  cairo=1.16.0-7
  harfbuzz=6.0.0+dfsg-3
  libogg=1.3.5-3
  libvorbis=1.3.7-1
  libsndfile=1.2.0-1+deb12u1
  yaml-cpp=0.7.0+dfsg-8
  libsdl2=2.26.5+dfsg-1
  googletest=1.12.1-0.2
  sphinxbase=0.8+5prealpha+1-16
  pocketsphinx=0.8+5prealpha+1-15
)

jobs=${WEB_JOBS:-$(nproc)}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/course-level7/web-deps
# The Node that emcc uses at -O2 finds its modules (acorn) only here.
export NODE_PATH=/usr/share/nodejs
# sed reads all of it: head would stop emcc with a broken pipe, which pipefail reports.
emcc_version=$(emcc --version | sed -n 1p)
here=$(cd "$(dirname "$0")" && pwd)
shared=$here/../lib/debian_sources.sh
key=${WEB_DEPS_KEY:-$( { cat "$0" "$shared" "$here"/*.patch; echo "$emcc_version"; } | sha256sum | cut -c1-16)}
prefix=$cache/$key
sources=$cache/sources
work=$cache/work-$key

logs=$work/logs

say() { echo "web-deps: $*" >&2; }
# shellcheck source=../lib/debian_sources.sh
source "$shared"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
mkdir -p "$prefix/.built" "$sources" "$work/logs"

ensure_deb_src

# A Meson cross file for the emscripten toolchain; tests and probes run under Node.
cat > "$work/emscripten.meson" <<EOF
[binaries]
c = 'emcc'
cpp = 'em++'
ar = 'emar'
ranlib = 'emranlib'
pkgconfig = 'pkg-config'
exe_wrapper = ['node', '--no-experimental-fetch']

[properties]
needs_exe_wrapper = true

[host_machine]
system = 'emscripten'
cpu_family = 'wasm32'
cpu = 'wasm32'
endian = 'little'
EOF

# pkg-config finds the prefix's libraries only; emconfigure and emcmake take theirs from
# EM_PKG_CONFIG_PATH.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
export PKG_CONFIG_PATH= EM_PKG_CONFIG_PATH=$PKG_CONFIG_LIBDIR
export CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"

emulator="node;--no-experimental-fetch"
cmake_build() {
  emcmake cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" "$@"
  cmake --build build -j "$jobs"
  cmake --install build
}
# Meson's threads dependency under emscripten builds for shared memory (-pthread), which the
# course's single-threaded build cannot link with: the Meson packages are built without it.
meson_build() {
  sed -i "s/dependency('threads'[^)]*)/dependency('', required : false)/" meson.build
  meson setup build --cross-file "$work/emscripten.meson" --prefix="$prefix" --libdir=lib \
    --buildtype=release --default-library=static "$@"
  ninja -C build -j "$jobs" install
}
# The config.sub of an older tarball does not know emscripten; its libc is a Linux one.
configure_build() {
  keep_generated_build_files
  emconfigure ./configure --host=wasm32-unknown-linux-gnu --prefix="$prefix" \
    --disable-shared --enable-static "$@"
}

build_zlib() {
  CHOST= emconfigure ./configure --static --prefix="$prefix"
  emmake make -j "$jobs" install
}
build_libpng1.6() {
  cmake_build -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
    -DZLIB_ROOT="$prefix"
}
build_freetype() {
  cmake_build -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON -DZLIB_ROOT="$prefix"
}
# Twice: the plain build into the prefix, for every browser, and one whose SSE2 code paths
# compile to WebAssembly's SIMD128 (emscripten's SSE2 headers) into simd/ under it, for the
# module that browsers with SIMD load (web/CMakeLists.txt).
pixman_options=(-Dmmx=disabled -Dssse3=disabled -Dvmx=disabled -Darm-simd=disabled
  -Dneon=disabled -Da64-neon=disabled -Diwmmxt=disabled -Diwmmxt2=false -Dmips-dspr2=disabled
  -Dloongson-mmi=disabled -Dgnu-inline-asm=disabled -Dopenmp=disabled -Dgtk=disabled
  -Dlibpng=disabled -Dtests=disabled)
build_pixman() {
  patch -p1 <"$here/pixman-wasm-simd.patch"
  meson_build "${pixman_options[@]}" -Dsse2=disabled
  rm -rf build
  meson setup build --cross-file "$work/emscripten.meson" --prefix="$prefix/simd" --libdir=lib \
    --buildtype=release --default-library=static "${pixman_options[@]}" -Dsse2=enabled \
    -Dc_args=-msimd128
  ninja -C build -j "$jobs" install
}
# The image surface, FreeType fonts and PNG files; no fontconfig, no glib, no other backend.
build_cairo() {
  patch -p1 <"$here/cairo-spline-callbacks.patch"
  configure_build --enable-ft --enable-png --disable-fc --disable-xlib --disable-xcb \
    --disable-xlib-xrender --disable-qt --disable-quartz --disable-win32 --disable-script \
    --disable-ps --disable-pdf --disable-svg --disable-gl --disable-glesv2 --disable-egl \
    --disable-glx --disable-wgl --disable-tee --disable-xml --disable-gobject \
    --disable-interpreter --disable-trace --disable-symbol-lookup --disable-valgrind \
    --disable-full-testing --without-x ax_cv_c_float_words_bigendian=no
  emmake make -C src -j "$jobs" install
}
build_harfbuzz() {
  meson_build -Dc_args=-DHB_NO_MT -Dcpp_args=-DHB_NO_MT -Dglib=disabled -Dgobject=disabled -Dicu=disabled -Dcairo=disabled \
    -Dfreetype=enabled -Dgraphite2=disabled -Dchafa=disabled -Dintrospection=disabled \
    -Dtests=disabled -Ddocs=disabled -Dbenchmark=disabled
}
build_libogg() {
  cmake_build -DINSTALL_DOCS=OFF
}
build_libvorbis() {
  cmake_build
}
# The uncompressed formats only (WAV, AIFF and the others): the course's sounds are Ogg Vorbis,
# which its own decoder reads with libvorbisfile, so FLAC, Opus and the Vorbis encoder that
# libsndfile would bring stay out of the module.
build_libsndfile() {
  cmake_build -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
    -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF -DINSTALL_PKGCONFIG_MODULE=ON
}
# It reports a broken file by throwing, which the course catches.
build_yaml-cpp() {
  CXXFLAGS=-fexceptions cmake_build -DYAML_CPP_BUILD_TESTS=OFF -DYAML_CPP_BUILD_TOOLS=OFF \
    -DYAML_CPP_BUILD_CONTRIB=OFF -DYAML_BUILD_SHARED_LIBS=OFF
}
# For the unit tests, run under Node.
build_googletest() {
  CXXFLAGS=-fexceptions cmake_build -Dgtest_disable_pthreads=ON
}
# The browser is single-threaded here: no threads, so no cross-origin isolation is needed.
build_libsdl2() {
  cmake_build -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF
}

# The speech recogniser: its C libraries only, no Python, no audio devices (the course hands it
# the recording, so libsphinxad is left out). The JSGF parser's configure check asks for bison, though the tarball has the
# generated parser.
build_sphinxbase() {
  configure_build --without-python --without-lapack
  emmake make -C src/libsphinxbase -j "$jobs" install
  emmake make -C include install
  emmake make install-pkgconfigDATA
  # Its pkg-config file names the audio device library, which is not built.
  sed -i 's/ -lsphinxad//' "$prefix/lib/pkgconfig/sphinxbase.pc"
}
build_pocketsphinx() {
  configure_build --without-python --with-sphinxbase="$prefix"
  emmake make -C src/libpocketsphinx -j "$jobs" install
  emmake make -C include install
  emmake make install-pkgconfigDATA
}

started=$SECONDS
for pin in "${pins[@]}"; do
  name=${pin%%=*}
  [ -f "$prefix/.built/$name" ] && continue
  say "building $pin"
  from=$SECONDS
  unpack "$pin" "$work/$name"
  # A subshell of its own, outside any condition, so that its first failing command stops it.
  set +e
  (
    set -e
    cd "$work/$name"
    "build_$name"
  ) >"$work/logs/$name.log" 2>&1
  status=$?
  set -e
  if [ $status -ne 0 ]; then
    tail -n 40 "$work/logs/$name.log" >&2
    say "$name failed; its log: $work/logs/$name.log"
    exit 1
  fi
  rm -rf "$work/$name"
  say "built $name in $((SECONDS - from)) s"
  touch "$prefix/.built/$name"
done
rm -rf "$work"
touch "$prefix/.complete"
say "dependencies built in $((SECONDS - started)) s with $jobs jobs into $prefix"
echo "$prefix"
