#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine and cross-builds the
# third-party libraries that Debian has no Windows build of. A quick no-op once done.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${VELDANA_DEPS:-$HOME/.cache/veldana-deps}"
stamp="$cache/setup-v2.done"

if [ -f "$stamp" ] && [ "${1:-}" != "--force" ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi

packages=(
    build-essential cmake ninja-build pkg-config python3 git ca-certificates dpkg-dev
    g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
    googletest libgtest-dev libgmock-dev
    libbullet-dev libvorbis-dev libogg-dev
    xvfb xdotool imagemagick x11-utils
    python3-pil fonts-dejavu-core
    clang libclang-rt-14-dev
    wine wine32:i386
)

need_install=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
    need_install=1
fi
# Source packages come from the archives the machine already installs from: a deb-src entry
# for each configured binary entry that has none (scripts/deb-src-entry.sh).
srclist=/etc/apt/sources.list.d/veldana-src.sources
entry="$(bash "$here/scripts/deb-src-entry.sh" "$srclist")"
current=""
if [ -f "$srclist" ]; then current="$(cat "$srclist")"; fi
if [ "$entry" != "$current" ]; then
    if [ -n "$entry" ]; then
        printf '%s\n' "$entry" | $SUDO tee "$srclist" >/dev/null
    else
        $SUDO rm -f "$srclist"
    fi
    need_install=1
fi
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        need_install=1
        break
    fi
done
if [ "$need_install" = 1 ]; then
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${packages[@]}"
fi

bash "$here/scripts/build-deps.sh" "$cache"
touch "$stamp"
