#!/usr/bin/env bash
# Builds the libraries the browser build links (zlib, libpng, freetype, SDL2,
# SDL2_ttf) with Emscripten from Debian's own source packages, into PREFIX.
#   tools/web/deps.sh WORKDIR PREFIX
# The source entry apt needs lives in a private apt state under WORKDIR: the
# system's apt lists and sources are never touched.
set -euo pipefail
work=$(realpath -m "$1")
prefix=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
stamp="$prefix/.built"
# The stamp names what was built: a changed recipe builds again.
recipe=$(cat "$0" "$here"/*.patch | sha256sum | cut -c1-16)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
    exit 0
fi
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src" "$prefix"

# Debian's suite as the system's own apt lists it, with source packages.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
cat > "$work/apt/sources.list" <<LIST
deb-src http://deb.debian.org/debian $suite main
LIST
apt_private=(-o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache"
             -o Dir::State::Status=/var/lib/dpkg/status -o APT::Sandbox::User=root)
apt-get "${apt_private[@]}" update -q >/dev/null
(cd "$work/src" && apt-get "${apt_private[@]}" source -q --download-only zlib libpng1.6 freetype libsdl2 libsdl2-ttf >/dev/null)
for dsc in "$work"/src/*.dsc; do
    (cd "$work/src" && dpkg-source --no-check -x "$dsc" >/dev/null 2>&1)
done
src_of() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

export NODE_PATH=/usr/share/nodejs
flags="-pthread -O2"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
cmake_web() {  # cmake_web SRC BUILD [options...]
    local src=$1 dir=$2
    shift 2
    cmake -S "$src" -B "$dir" -DCMAKE_TOOLCHAIN_FILE=$toolchain -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" \
          -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
    cmake --build "$dir" -j "$jobs" >/dev/null
    cmake --install "$dir" >/dev/null
}

echo "web: zlib"
# zlib is a handful of C files; its own build scripts want a desktop toolchain.
zlib=$(src_of zlib)
mkdir -p "$work/b/zlib" "$prefix/include" "$prefix/lib"
for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc $flags -DHAVE_UNISTD_H -DHAVE_STDARG_H -I"$zlib" -c "$zlib/$c.c" -o "$work/b/zlib/$c.o"
done
emar rcs "$prefix/lib/libz.a" "$work"/b/zlib/*.o
cp "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/"
echo "web: libpng"
cmake_web "$(src_of libpng1.6)" "$work/b/png" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
          -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
echo "web: freetype"
# With zlib named, freetype uses it instead of building in a copy of its own.
cmake_web "$(src_of freetype)" "$work/b/freetype" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
          -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
          -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
echo "web: SDL2"
sdl=$(src_of libsdl2)
# The audio back-end asks the page for its sample rate from the audio
# thread: the call has to run on the page's own thread.
patch -d "$sdl" -p1 < "$here/sdl-audio-main-thread.patch" >/dev/null
cmake_web "$sdl" "$work/b/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_PTHREADS=ON -DSDL_TEST=OFF
echo "web: SDL2_ttf"
cmake_web "$(src_of libsdl2-ttf)" "$work/b/sdl2ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
          -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
          -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
echo "$recipe" > "$stamp"
