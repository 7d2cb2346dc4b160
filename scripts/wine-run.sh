#!/usr/bin/env bash
# Runs one Windows program under Wine; ctest's emulator for the Windows build. Inside a test run
# the prepared prefix is used; called on its own it makes a throw-away one for this call only.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ -z "${WINEPREFIX:-}" ]; then
    # shellcheck source=wine-env.sh
    source "$here/wine-env.sh"
    wine_env_start keep-display
    trap wine_env_stop EXIT
    wine "$@" </dev/null
    exit $?
fi
exec wine "$@" </dev/null
