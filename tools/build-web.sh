#!/usr/bin/env bash
# Builds the game for the browser into build/web/, a folder any static file
# server can serve (no threads, so no special response headers).
#
# On a fresh Debian 12 machine (as root) it first prepares the toolchain and
# the libraries, from Debian's source packages and npm only: the compiler of
# Debian 13 built against Debian 12's LLVM 19, binaryen from npm, and SDL2,
# its image/font/sound libraries, freetype, libcrypto, SQLite and Dear ImGui
# from Debian 12's sources. They are kept outside the work tree, keyed by
# version, so a machine that prepared them once reuses them:
#   ${KELVO_WEB_CACHE:-$HOME/.cache/kelvo-web}/<key>/
#
#   bash tools/build-web.sh            # toolchain if missing, then the game
#   bash tools/build-web.sh toolchain  # only the toolchain and libraries
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
what=${1:-all}

EM_VERSION=3.1.69 BINARYEN_VERSION=120 LLVM_VERSION=19
# Bump the last number when the way the libraries are built changes.
key="em${EM_VERSION}-binaryen${BINARYEN_VERSION}-llvm${LLVM_VERSION}-deb12-r1"
cache=${KELVO_WEB_CACHE:-$HOME/.cache/kelvo-web}/$key
jobs=${KELVO_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}
step_start=$SECONDS
step() { # each step's wall time, to see where a cold build spends it
  local now=$SECONDS
  [ -z "${step_name:-}" ] || printf -- '-- %-28s %3d:%02d\n' "$step_name" $(((now - step_start) / 60)) $(((now - step_start) % 60))
  step_name=$1 step_start=$now
  [ -z "$1" ] || echo "== web: $1"
}

emsdk=$cache/emscripten prefix=$cache/sysroot
export EM_CONFIG=$cache/emscripten.config EM_CACHE=$cache/em-cache EMCC_CORES=$jobs
export PATH="$emsdk:$PATH"
# setjmp as WebAssembly exceptions, like the game's own; 64-bit integers cross to JavaScript as BigInt, so no link needs binaryen's
# finalize step, which npm's binaryen does not ship.
export EMCC_CFLAGS="-sWASM_BIGINT -sSUPPORT_LONGJMP=wasm -Wno-unused-command-line-argument ${EMCC_CFLAGS:-}"

apt_private() { # apt-get with a list of its own: Debian's source packages, nothing installed from them
  apt-get -o Dir::Etc::SourceList="$cache/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
    -o Dir::State::Lists="$cache/apt/lists" -o Dir::Cache="$cache/apt/cache" -o APT::Sandbox::User=root "$@"
}

fetch_source() { # package/suite -> unpacked folder path on stdout
  local pkg=${1%/*} src=$cache/src
  mkdir -p "$src"
  if ! ls -d "$src/$pkg"-[0-9]*/ >/dev/null 2>&1; then
    (cd "$src" && apt_private source -q "$1" >/dev/null)
    rm -f "$src/${pkg}"_*.tar.* "$src/${pkg}"_*.dsc "$src/${pkg}"_*.asc
  fi
  ls -d "$src/$pkg"-[0-9]*/ | head -1 | sed 's:/$::'
}

toolchain() {
  [ -f "$cache/ready" ] && return 0
  step "packages"
  export DEBIAN_FRONTEND=noninteractive
  local need=()
  for p in clang-$LLVM_VERSION lld-$LLVM_VERSION llvm-$LLVM_VERSION dpkg-dev python3 cmake make tcl \
    nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev; do
    dpkg -s "$p" >/dev/null 2>&1 || need+=("$p")
  done
  command -v node >/dev/null || need+=(nodejs)
  command -v npm >/dev/null || need+=(npm)
  if [ ${#need[@]} -gt 0 ]; then
    apt-get update -qq && apt-get install -y -qq "${need[@]}" >/dev/null
  fi
  mkdir -p "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial"
  printf '%s\n' "deb-src http://deb.debian.org/debian trixie main" \
    "deb-src http://deb.debian.org/debian bookworm main" >"$cache/apt/sources.list"
  apt_private update -qq

  step "compiler"
  if [ ! -x "$emsdk/emcc" ]; then
    local em
    em=$(fetch_source emscripten/trixie)
    rm -rf "$emsdk" && mv "$em" "$emsdk"
    (cd "$emsdk" && python3 tools/create_dom_pk_codes.py >/dev/null 2>&1 &&
      echo "$EM_VERSION" >emscripten-version.txt &&
      npm install --no-audit --no-fund --no-save --ignore-scripts --omit=dev acorn@8.12.1 >/dev/null &&
      rm -rf test site docs debian)
  fi
  # Binaryen's tools as JavaScript from npm: the same version without an hour of building on two cores.
  if [ ! -x "$cache/binaryen/node_modules/binaryen/bin/wasm-opt" ]; then
    mkdir -p "$cache/binaryen"
    (cd "$cache/binaryen" && npm install --no-audit --no-fund --no-save "binaryen@$BINARYEN_VERSION.0.0" >/dev/null)
  fi
  cat >"$EM_CONFIG" <<EOF
LLVM_ROOT = '/usr/lib/llvm-$LLVM_VERSION/bin'
BINARYEN_ROOT = '$cache/binaryen/node_modules/binaryen'
NODE_JS = '$(command -v node)'
CACHE = '$EM_CACHE'
EOF
  emcc --version | head -1

  libraries
  rm -rf "$cache/src" "$cache/apt"
  touch "$cache/ready"
  step ""
}

# Each library: from its Debian 12 source package, into the sysroot prefix.
libraries() {
  mkdir -p "$prefix/lib" "$prefix/include"
  local s b
  local cm=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
    # Optimised for size in the build type's flags only: the configure checks of
    # these (older) projects then link unoptimised and skip the JavaScript wasm-opt.
    "-DCMAKE_C_FLAGS_RELEASE=-Oz -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-Oz -DNDEBUG")
  build_cmake() { # source dir, extra cmake args...
    local s=$1
    shift
    rm -rf "$s/web-build"
    emcmake cmake -S "$s" -B "$s/web-build" "${cm[@]}" "$@" >/dev/null
    cmake --build "$s/web-build" -j "$jobs" >/dev/null
    cmake --install "$s/web-build" >/dev/null
  }

  step "SDL2"
  # Compiled file by file with its own configuration for the browser
  # (SDL_config_emscripten.h), as the compiler's port of it is: SDL's CMake
  # configure would link some 300 test programs first.
  s=$(fetch_source libsdl2/bookworm)
  (cd "$s/src" && rm -rf web-build && mkdir web-build &&
    ls ./*.c atomic/*.c audio/*.c cpuinfo/*.c dynapi/*.c events/*.c file/*.c haptic/*.c joystick/*.c \
      power/*.c render/*.c render/opengles2/*.c render/software/*.c sensor/*.c sensor/dummy/*.c stdlib/*.c \
      thread/*.c thread/generic/*.c timer/*.c timer/unix/*.c video/*.c video/emscripten/*.c video/dummy/*.c \
      video/yuv2rgb/*.c audio/emscripten/*.c audio/disk/*.c audio/dummy/*.c loadso/dlopen/*.c \
      power/emscripten/*.c joystick/emscripten/*.c filesystem/emscripten/*.c haptic/dummy/*.c \
      main/dummy/*.c locale/*.c locale/emscripten/*.c misc/*.c misc/emscripten/*.c 2>/dev/null |
      sed 's:^\./::' | xargs -P "$jobs" -I{} sh -c \
        'emcc -Oz -DNDEBUG -Wno-format -I../include -c "{}" -o "web-build/$(echo "{}" | tr / _).o"' &&
    emar rcs "$prefix/lib/libSDL2.a" web-build/*.o && rm -rf web-build)
  mkdir -p "$prefix/include/SDL2" "$prefix/lib/cmake/SDL2"
  cp "$s"/include/*.h "$prefix/include/SDL2/"
  # The SDL libraries below find it through a config of its own.
  printf '%s\n' 'if(NOT TARGET SDL2::SDL2)' '  add_library(SDL2::SDL2 STATIC IMPORTED)' \
    "  set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION \"$prefix/lib/libSDL2.a\"" \
    "    INTERFACE_INCLUDE_DIRECTORIES \"$prefix/include/SDL2;$prefix/include\")" \
    '  add_library(SDL2::SDL2-static ALIAS SDL2::SDL2)' 'endif()' 'set(SDL2_FOUND TRUE)' \
    "set(SDL2_INCLUDE_DIRS \"$prefix/include/SDL2\")" 'set(SDL2_LIBRARIES SDL2::SDL2)' \
    >"$prefix/lib/cmake/SDL2/SDL2Config.cmake"
  printf '%s\n' 'set(PACKAGE_VERSION 2.26.5)' 'set(PACKAGE_VERSION_COMPATIBLE TRUE)' \
    >"$prefix/lib/cmake/SDL2/SDL2ConfigVersion.cmake"

  step "freetype"
  s=$(fetch_source freetype/bookworm)
  build_cmake "$s" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON

  step "SDL2_image, SDL2_ttf, SDL2_mixer"
  s=$(fetch_source libsdl2-image/bookworm)
  # PNG through the bundled stb_image (and miniz to save), so no zlib or libpng.
  build_cmake "$s" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF
  s=$(fetch_source libsdl2-ttf/bookworm)
  build_cmake "$s" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  s=$(fetch_source libsdl2-mixer/bookworm)
  build_cmake "$s" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON

  step "libcrypto"
  s=$(fetch_source openssl/bookworm)
  (cd "$s" && emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-sock \
    no-ui-console no-tests no-afalgeng no-async no-autoload-config no-module \
    no-legacy no-ssl no-tls no-dtls no-srp no-psk no-ocsp no-cms no-ts no-ct no-comp no-zlib \
    --prefix="$prefix" --libdir=lib CFLAGS=-Oz >/dev/null &&
    sed -i 's|^CROSS_COMPILE=.*|CROSS_COMPILE=|' Makefile && # it takes the compiler's folder for a prefix
    emmake make -j "$jobs" build_generated >/dev/null && emmake make -j "$jobs" libcrypto.a >/dev/null &&
    mkdir -p "$prefix/lib" "$prefix/include" && cp libcrypto.a "$prefix/lib/" &&
    cp -r include/openssl "$prefix/include/")

  step "SQLite, Dear ImGui, headers"
  s=$(fetch_source sqlite3/bookworm)
  (cd "$s" && mkdir -p web-build && cd web-build && ../configure --disable-tcl >/dev/null &&
    make sqlite3.c >/dev/null &&
    emcc -Oz -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL -c sqlite3.c -o sqlite3.o &&
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/")
  s=$(fetch_source imgui/bookworm)
  mkdir -p "$prefix/include/imgui" "$prefix/src/imgui"
  mkdir -p "$prefix/include/imgui/backends"
  cp "$s"/*.h "$s"/misc/cpp/imgui_stdlib.h "$prefix/include/imgui/"
  cp "$s"/backends/imgui_impl_sdlrenderer.h "$prefix/include/imgui/backends/"
  cp "$s"/*.cpp "$s"/misc/cpp/imgui_stdlib.cpp "$s"/backends/imgui_impl_sdlrenderer.cpp "$prefix/src/imgui/"
  # The header-only libraries (fmt and spdlog used so too) are the ones the desktop build uses.
  for d in nlohmann CLI spdlog fmt; do
    cp -r "/usr/include/$d" "$prefix/include/"
  done
}

game() {
  step "game"
  emcmake cmake --preset web -DKELVO_WEB_SYSROOT="$prefix" >/dev/null
  cmake --build build/web-obj -j "$jobs" --target kelvo-web
  step ""
  ls -la build/web
}

case $what in
toolchain) toolchain ;;
all)
  toolchain
  game
  ;;
*) echo "usage: $0 [toolchain|all]" >&2 && exit 2 ;;
esac
