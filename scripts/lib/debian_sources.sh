# Debian 12's source packages for the dependency builds (scripts/deps.sh, scripts/web/deps.sh),
# sourced by both. The caller sets $sources (a folder that keeps the downloads), $logs (a
# folder for the unpacking logs) and a function say() for messages to standard error.

# apt-get source needs deb-src entries for the archives that apt already uses.
ensure_deb_src() {
  apt-get source --print-uris zlib >/dev/null 2>&1 && return
  say "adding deb-src entries for Debian's archives"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee /etc/apt/sources.list.d/course-deb-src.sources >/dev/null
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
      $sudo tee /etc/apt/sources.list.d/course-deb-src.list >/dev/null
  fi
  $sudo apt-get update -qq
}

# unpack PACKAGE=VERSION DIR: the source package with Debian's patches applied into DIR. When
# the archive lacks a part of the package, or a patch does not apply, the upstream tarball of
# the same version is used as it is.
unpack() {
  local pin=$1 dir=$2 name=${1%%=*} version=${1#*=}
  local upstream=${version#*:}
  upstream=${upstream%-*}
  local dsc=$sources/${name}_${version#*:}.dsc
  mkdir -p "$sources" "$logs"
  rm -rf "$dir"
  if (cd "$sources" && apt-get source --download-only -qq "$pin" >/dev/null 2>&1) &&
    dpkg-source --no-check -x "$dsc" "$dir" >"$logs/$name.unpack" 2>&1; then
    return
  fi
  say "$name: Debian's patches are missing or do not apply; building the upstream tarball $upstream"
  rm -rf "$dir"
  (cd "$sources" && apt-get source --download-only --tar-only -qq "$pin" >/dev/null 2>&1) || {
    say "$name $version is not in the archive (apt-get source $pin); update its pin"
    exit 1
  }
  local tarball
  tarball=$(ls "$sources/${name}_${upstream}".orig.tar.* | grep -v '\.asc$' | head -1)
  mkdir -p "$dir"
  tar -xf "$tarball" -C "$dir" --strip-components=1
}

# In the current folder: autotools packages keep the configure script of their tarball, as
# Debian's patches to configure.ac and Makefile.am serve its own shared-library build, and
# regenerating them would need the autotools.
keep_generated_build_files() {
  find . -type f -exec touch -d 2000-01-01 {} +
  touch -d 2000-01-02 aclocal.m4
  find . \( -name configure -o -name config.h.in -o -name Makefile.in \) -exec touch -d 2000-01-03 {} +
}
