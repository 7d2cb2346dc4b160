#!/bin/sh
# Figures of the running desktop under Wine (idle CPU, frame times, start-up, memory), measured
# in one run in a Wine world of its own. Builds the Windows tree first; prints the machine load.
set -e
cd "$(dirname "$0")/.."
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j8 --target Veldana WindowTool
build=build/win32
mkdir -p "$build/bench-desktop"
i686-w64-mingw32-g++-posix -O2 -mwindows -static -Wall -Wextra -o "$build/bench-desktop/BareWindow.exe" \
    tests/bench/BareWindow.cpp
echo "load: $(uptime)"
python3 tests/bench/desktop_bench.py --exe "$build/src/app/Veldana.exe" \
    --bare "$build/bench-desktop/BareWindow.exe" --tools "$build/tests/e2e" \
    --template "$build/tests/e2e/template" --work "$build/bench-desktop/work" "$@"
echo "load: $(uptime)"
