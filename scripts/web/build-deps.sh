#!/usr/bin/env bash
# Builds the browser build's libraries from Debian's source packages as static WebAssembly
# libraries under build/web-deps/prefix, small ones: optimised for size and without what the
# game never uses (image formats other than PNG, font formats other than TrueType, SQLite's
# extras). Each library is built once: its stamp in the prefix records how it was built, and a
# library whose stamp is missing or records other options is rebuilt from a fresh copy.
# Usage: scripts/web/build-deps.sh [DEPS_DIR]   (default build/web-deps)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
deps="${1:-$root/build/web-deps}"
mkdir -p "$deps"
deps="$(cd "$deps" && pwd)"
src="$deps/src"
work="$deps/build"
prefix="$deps/prefix"
jobs="${WEB_JOBS:-6}"
[ "$jobs" -gt 6 ] && jobs=6  # the machine is shared: no more than six compilers at once
mkdir -p "$src" "$work" "$prefix/lib/pkgconfig" "$prefix/include"
# One build of the folder at a time: a second waits for the first (several checkouts may share
# the folder), then finds what the first built.
exec 9>"$deps/.lock"
flock 9

export NODE_PATH=/usr/share/nodejs
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
unset PKG_CONFIG_PATH

log() { echo "web-deps: $*"; }

# Debian's source packages come from a deb-src twin of the binary sources.
ensure_deb_src() {
  if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ /etc/apt/sources.list 2>/dev/null; then
    return
  fi
  local SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  log "adding the Debian source archives to apt"
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  $SUDO apt-get update -qq
}

# fetch NAME: unpacks the bookworm release's source of NAME into $src/NAME (once).
fetch() {
  local name="$1"
  if [ -d "$src/$name" ]; then return; fi
  ensure_deb_src
  local dl="$src/.download-$name"
  rm -rf "$dl" && mkdir -p "$dl"
  log "downloading the source of $name"
  (cd "$dl" && apt-get source --download-only -qq "$name/bookworm" >/dev/null)
  local dsc
  dsc="$(ls "$dl"/*.dsc | head -n 1)"
  (cd "$dl" && dpkg-source --no-check -x "$dsc" unpacked >/dev/null)
  mv "$dl/unpacked" "$src/$name"
  rm -rf "$dl"
}

# done_already NAME RECIPE... / mark_done NAME RECIPE...: the stamp holds the recipe (options
# and flags), so changing a library's options here rebuilds that library. The folder's own path
# is left out of it: checkouts elsewhere that link this folder in share its libraries.
done_already() {
  local name="$1"
  shift
  local recipe="$*"
  [ -f "$prefix/.built-$name" ] && [ "$(cat "$prefix/.built-$name")" = "${recipe//"$deps"/DEPS}" ]
}
mark_done() {
  local name="$1"
  shift
  local recipe="$*"
  echo "${recipe//"$deps"/DEPS}" >"$prefix/.built-$name"
}

# Size over speed for every library (the download is what a player waits for); a library may
# add flags of its own (lib_cflags) and say what else its build depends on (lib_recipe).
opt_flags="-Os"
lib_cflags=""
lib_recipe=""

# cmake_lib NAME [CMAKE ARGS...]: configures, builds and installs one CMake project.
cmake_lib() {
  local name="$1"
  shift
  local cflags="$opt_flags $lib_cflags -DNDEBUG"
  done_already "$name" "$cflags" "$lib_recipe" "$@" && return
  fetch "$name"
  log "building $name"
  rm -rf "$work/$name"
  emcmake cmake -S "$src/$name" -B "$work/$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_CXX_FLAGS_RELEASE="$cflags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$work/$name.configure.log" 2>&1 ||
    { tail -n 40 "$work/$name.configure.log"; return 1; }
  cmake --build "$work/$name" -j "$jobs" >"$work/$name.build.log" 2>&1 ||
    { tail -n 40 "$work/$name.build.log"; return 1; }
  cmake --install "$work/$name" >"$work/$name.install.log" 2>&1 ||
    { tail -n 40 "$work/$name.install.log"; return 1; }
  mark_done "$name" "$cflags" "$lib_recipe" "$@"
}

# write_pc NAME DESCRIPTION LIB REQUIRES: a pkg-config file for a static library.
write_pc() {
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $2
Version: 2
Requires: $4
Libs: -L\${libdir} -l$3
Cflags: -I\${includedir}/SDL2
PC
}

# SQLite: the amalgamation is generated with the host's tools, then compiled for the browser
# without the parts the preference store never reaches (SQLite's recommended options for an
# embedded single-threaded use; the store calls sqlite3_open_v2, which initialises SQLite).
# The SQL it never writes goes too (the store creates one table, reads, inserts or replaces,
# deletes and sets pragmas): those options shape the parser, so the amalgamation is generated
# with them. A combination that left a call to something omitted would fail the game's link.
sqlite_omit="-DSQLITE_OMIT_ANALYZE -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_AUTOINCREMENT \
-DSQLITE_OMIT_BETWEEN_OPTIMIZATION -DSQLITE_OMIT_CAST -DSQLITE_OMIT_CHECK \
-DSQLITE_OMIT_COMPOUND_SELECT -DSQLITE_OMIT_CTE -DSQLITE_OMIT_DATETIME_FUNCS \
-DSQLITE_OMIT_EXPLAIN -DSQLITE_OMIT_FOREIGN_KEY -DSQLITE_OMIT_GENERATED_COLUMNS \
-DSQLITE_OMIT_INTROSPECTION_PRAGMAS -DSQLITE_OMIT_LIKE_OPTIMIZATION -DSQLITE_OMIT_OR_OPTIMIZATION \
-DSQLITE_OMIT_REINDEX -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_UPSERT -DSQLITE_OMIT_VIRTUALTABLE \
-DSQLITE_OMIT_WINDOWFUNC -DSQLITE_OMIT_XFER_OPT -DSQLITE_OMIT_DESERIALIZE \
-DSQLITE_OMIT_BLOB_LITERAL -DSQLITE_OMIT_LOCALTIME -DSQLITE_UNTESTABLE"
sqlite_flags="$opt_flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
-DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_MAX_EXPR_DEPTH=0 \
-DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_PROGRESS_CALLBACK \
-DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_JSON -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_COMPLETE \
-DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_INCRBLOB -DSQLITE_USE_ALLOCA $sqlite_omit"
build_sqlite() {
  done_already sqlite3 "$sqlite_flags" && return
  fetch sqlite3
  log "building sqlite3"
  rm -rf "$work/sqlite3" && mkdir -p "$work/sqlite3"
  (cd "$work/sqlite3" && "$src/sqlite3/configure" --disable-tcl >configure.log 2>&1 &&
    make OPTS="$sqlite_omit" sqlite3.c >amalgamation.log 2>&1) ||
    { tail -n 40 "$work/sqlite3/"*.log; return 1; }
  (cd "$work/sqlite3" &&
    emcc $sqlite_flags -c sqlite3.c -o sqlite3.o &&
    emar rcs libsqlite3.a sqlite3.o)
  cp "$work/sqlite3/libsqlite3.a" "$prefix/lib/"
  cp "$work/sqlite3/sqlite3.h" "$work/sqlite3/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$work/sqlite3/sqlite3.h" "$prefix/include/"
  mark_done sqlite3 "$sqlite_flags"
}

# SDL's configuration runs some three hundred checks one after another: the libraries that do
# not need SDL build meanwhile. SDL goes without what a page never uses: joysticks, haptics,
# sensors, the battery, the dummy and disk drivers, the C library's iconv (its East Asian tables
# alone are 130 KB; SDL's own converter does UTF-8), YUV textures, RLE surfaces and the generated
# blitters (the generic ones do what the game asks of blits: format conversions at load time).
fetch libsdl2
lib_cflags="-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_AUTO=0" \
  cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF \
  -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_SYSTEM_ICONV=OFF \
  -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF &
sdl_pid=$!

# FreeType with the TrueType driver and its renderers only: the modules list is swapped for
# ours through a header included before every source (FreeType reads FT_CONFIG_MODULES_H).
ft_modules="FT_Module_Class:autofit_module_class FT_Driver_ClassRec:tt_driver_class
FT_Module_Class:sfnt_module_class FT_Renderer_Class:ft_smooth_renderer_class
FT_Renderer_Class:ft_raster1_renderer_class"
mkdir -p "$work/freetype-config"
for m in $ft_modules; do echo "FT_USE_MODULE( ${m%%:*}, ${m#*:} )"; done \
  >"$work/freetype-config/ftmodule.h"
echo "#define FT_CONFIG_MODULES_H \"$work/freetype-config/ftmodule.h\"" \
  >"$work/freetype-config/modules.h"
lib_cflags="-include $work/freetype-config/modules.h" lib_recipe="$ft_modules" jobs=2 \
  cmake_lib freetype \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

jobs=2 cmake_lib nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON
jobs=2 cmake_lib cli11 -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF
build_sqlite

if ! wait "$sdl_pid"; then
  log "SDL did not build (its logs are in $work)"
  exit 1
fi

cmake_lib libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"
write_pc SDL2_image "image loading for SDL2" SDL2_image sdl2

cmake_lib libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"
write_pc SDL2_ttf "TrueType fonts for SDL2" SDL2_ttf "sdl2 freetype2"

cmake_lib libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
write_pc SDL2_mixer "audio mixing for SDL2" SDL2_mixer sdl2

log "all libraries are in $prefix"
