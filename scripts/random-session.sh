#!/bin/bash
# Runs the randomised desktop session with any seed and step count:
#   scripts/random-session.sh [SEED [STEPS]]     (defaults: a seed from the clock, 200 steps)
# Needs the Windows build (cmake --preset win32 && cmake --build --preset win32). A failed
# session keeps its folder (its random.log lists every step) under
# build/win32/tests/e2e/work/seed-SEED; sessions with different seeds may run side by side.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/win32"
seed="${1:-$(date +%s)}"
steps="${2:-200}"
echo "random session: seed $seed, $steps steps"
VELDANA_RANDOM_SEED="$seed" VELDANA_RANDOM_STEPS="$steps" exec python3 \
    "$root/tests/e2e/test_random.py" --exe "$build/src/app/Veldana.exe" \
    --tools "$build/tests/e2e" --template "$build/tests/e2e/template" \
    --work "$build/tests/e2e/work/seed-$seed" random_session
