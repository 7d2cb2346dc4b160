#!/usr/bin/env bash
# Builds the three presets and runs every test: the native unit tests under ASan/UBSan, a short
# bounded run of every fuzz target (clang, libFuzzer), then the same unit tests, the Windows-only
# tests and the whole-program tests under Wine. Exits non-zero on any failure; the last lines
# are ctest's summary.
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
# Every GoogleTest program writes its own report (Z: is the Unix root under Wine), ctest a JUnit
# file. A program that failed only by crashing on exit after all its tests passed is run once
# more (scripts/teardown-crashes.py); any other failure fails the run.
results="$here/build/win32/test-results"
rm -rf "$results"
mkdir -p "$results/gtest" "$results/again"
ctest --preset win32 --show-only=json-v1 >"$results/tests.json"
GTEST_OUTPUT="xml:Z:$results/gtest/" \
    ctest --preset win32 --timeout 900 --output-junit "$results/junit.xml"
windows=$?
if [ "$windows" != 0 ]; then
    again="$(CTEST_TIMEOUT=900 python3 scripts/teardown-crashes.py "$results/junit.xml" \
        "$results/gtest" "$results/tests.json")"
    crashes_only=$?
    if [ "$crashes_only" = 0 ] && [ -n "$again" ]; then
        pattern="^($(echo "$again" | sed 's/[.]/\\./g' | paste -sd '|'))\$"
        echo "Running again after a crash on exit: $(echo "$again" | paste -sd ' ')"
        GTEST_OUTPUT="xml:Z:$results/again/" ctest --preset win32 --timeout 900 -R "$pattern"
        windows=$?
    fi
fi
wine_env_stop

if [ "$native" != 0 ] || [ "$fuzz" != 0 ] || [ "$windows" != 0 ]; then
    echo "native tests: exit $native, fuzz runs: exit $fuzz, Windows tests: exit $windows"
    exit 1
fi
