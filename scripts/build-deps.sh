#!/usr/bin/env bash
# Cross-builds Bullet, libogg and libvorbis for 32-bit Windows from Debian's source packages into
# a cache folder outside the repository. Each library is built once; later calls return at once.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${1:-${VELDANA_DEPS:-$HOME/.cache/veldana-deps}}"
prefix="$cache/i686"
toolchain="$here/cmake/mingw-i686.cmake"
mkdir -p "$cache/src" "$prefix"
jobs="$(nproc)"

fetch() {   # fetch NAME: unpacks Debian's source package NAME into $cache/src/NAME
    local name="$1"
    if [ ! -d "$cache/src/$name" ]; then
        local tmp; tmp="$(mktemp -d "$cache/src/.fetch-XXXXXX")"
        (cd "$tmp" && apt-get source -q "$name" >/dev/null)
        local dir; dir="$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
        mv "$dir" "$cache/src/$name"
        rm -rf "$tmp"
    fi
}

build() {   # build NAME [cmake options...]
    local name="$1"; shift
    local stamp="$prefix/.$name.done"
    [ -f "$stamp" ] && return 0
    fetch "$name"
    local bdir="$cache/build-$name"
    rm -rf "$bdir"
    cmake -S "$cache/src/$name" -B "$bdir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/$name.log" 2>&1
    cmake --build "$bdir" -j "$jobs" >>"$cache/$name.log" 2>&1
    cmake --install "$bdir" >>"$cache/$name.log" 2>&1
    touch "$stamp"
}

build libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
build libvorbis -DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a"
build bullet -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_DOUBLE_PRECISION=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_OpenGL=ON -DUSE_GLUT=OFF \
    -DCMAKE_CXX_FLAGS="-msse2 -mfpmath=sse -w"
