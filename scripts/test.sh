#!/usr/bin/env bash
# Builds the three presets and runs every test: the native unit tests under ASan/UBSan, a short
# bounded run of every fuzz target (clang, libFuzzer), then the same unit tests, the Windows-only
# tests and the whole-program tests under Wine. Exits non-zero on
# any failure; the last lines are ctest's summary.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/setup.sh || exit 1
jobs="$(nproc)"

cmake --preset native >/dev/null || exit 1
cmake --build --preset native -j "$jobs" || exit 1
cmake --preset win32 >/dev/null || exit 1
cmake --build --preset win32 -j "$jobs" || exit 1

ctest --preset native --timeout 600
native=$?

# Each fuzz target runs a few seconds from its seeds; any crash fails it (scripts/fuzz.sh runs
# them for longer).
cmake --preset fuzz >/dev/null || exit 1
cmake --build --preset fuzz -j "$jobs" || exit 1
ctest --preset fuzz --timeout 300
fuzz=$?

# shellcheck source=wine-env.sh
source scripts/wine-env.sh
wine_env_start
# A test program under Wine now and then crashes in Wine's own process teardown after all its
# tests passed (seen with test_scenery.exe on a loaded machine); such a program is run once more.
ctest --preset win32 --timeout 900 --repeat until-pass:2
windows=$?
wine_env_stop

if [ "$native" != 0 ] || [ "$fuzz" != 0 ] || [ "$windows" != 0 ]; then
    echo "native tests: exit $native, fuzz runs: exit $fuzz, Windows tests: exit $windows"
    exit 1
fi
