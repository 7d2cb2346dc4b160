#!/usr/bin/env bash
# Builds Veldana.exe and starts it under Wine in its own window ("-windowed -log").
# With a display (DISPLAY set) it runs there until its window is closed. Without one it runs on a
# virtual display with a small sample desktop, saves screenshots into the folder it prints, and
# stops after a bounded time (VELDANA_RUN_SECONDS, default 20).
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/setup.sh || exit 1
cmake --preset win32 >/dev/null || exit 1
cmake --build --preset win32 -j "$(nproc)" --target Veldana WindowTool || exit 1
exe="$here/build/win32/src/app/Veldana.exe"
args=(-windowed -log "$@")

# shellcheck source=wine-env.sh
source scripts/wine-env.sh
if [ -n "${DISPLAY:-}" ]; then
    wine_env_start keep-display
    trap wine_env_stop EXIT
    wine "$exe" "${args[@]}"
    exit $?
fi

wine_env_start
trap wine_env_stop EXIT
shots="$here/build/run-screenshots"
rm -rf "$shots"; mkdir -p "$shots"
python3 "$here/tests/e2e/sample_run.py" --exe "$exe" --out "$shots" \
    --seconds "${VELDANA_RUN_SECONDS:-20}" -- "${args[@]}"
status=$?
echo "Screenshots: $shots"
exit $status
