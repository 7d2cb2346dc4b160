#!/usr/bin/env bash
# Sourced by the test and run scripts: a throw-away Wine world for one run.
#   wine_env_start  - a fresh 32-bit prefix, a virtual X display (unless DISPLAY is kept), an ALSA
#                     device that writes all sound into a file, and a persistent warm wineserver;
#   wine_env_stop   - ends the wineserver and the display it started and removes the folder.
# Exports WINEPREFIX, WINEARCH, WINEDEBUG, WINEDLLOVERRIDES, HOME, DISPLAY, VELDANA_WINE_ROOT,
# VELDANA_AUDIO_OUT (the raw sound file) and GLIBC_TUNABLES (see below).

# In a 32-bit Wine process glibc gives Direct3D's worker thread a heap of its own and maps and
# unmaps about twenty 1 MB blocks of it at every frame; 2 MB of headroom kept at the top of a heap
# stops that churn, which cost about a quarter of a heavy frame under the software renderer.
VELDANA_MALLOC_TUNABLES="glibc.malloc.top_pad=2097152"

wine_env_start() {
    local keep_display="${1:-}"
    VELDANA_WINE_ROOT="$(mktemp -d /tmp/veldana-wine.XXXXXX)"
    export VELDANA_WINE_ROOT
    export VELDANA_REAL_HOME="${VELDANA_REAL_HOME:-$HOME}"
    export HOME="$VELDANA_WINE_ROOT/home"
    mkdir -p "$HOME"
    export VELDANA_AUDIO_OUT="$VELDANA_WINE_ROOT/audio.raw"
    cat >"$HOME/.asoundrc" <<ASOUND
pcm.!default {
    type file
    slave.pcm "null"
    file "$VELDANA_AUDIO_OUT"
    format "raw"
}
ctl.!default {
    type hw
    card 0
}
ASOUND
    export WINEPREFIX="$VELDANA_WINE_ROOT/prefix"
    export WINEARCH=win32
    export WINEDEBUG="${WINEDEBUG:--all}"
    export WINEDLLOVERRIDES="mscoree,mshtml="
    case ":${GLIBC_TUNABLES:-}:" in
        *":$VELDANA_MALLOC_TUNABLES:"*) ;;
        *) export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}$VELDANA_MALLOC_TUNABLES" ;;
    esac
    if [ "$keep_display" != "keep-display" ] || [ -z "${DISPLAY:-}" ]; then
        local d
        for d in $(seq 90 190); do
            if [ ! -e "/tmp/.X11-unix/X$d" ] && [ ! -e "/tmp/.X$d-lock" ]; then break; fi
        done
        Xvfb ":$d" -screen 0 1600x1200x24 -nolisten tcp </dev/null >"$VELDANA_WINE_ROOT/xvfb.log" 2>&1 &
        echo $! >"$VELDANA_WINE_ROOT/xvfb.pid"
        export DISPLAY=":$d"
        local i
        for i in $(seq 1 100); do
            [ -e "/tmp/.X11-unix/X$d" ] && break
            sleep 0.1
        done
    fi
    wineboot -i </dev/null >"$VELDANA_WINE_ROOT/wineboot.log" 2>&1
    wineserver -p </dev/null >/dev/null 2>&1
    # Also warms the prefix up. Without a crash dialog, a crashing program ends at once with
    # winedbg's backtrace on its standard error instead of waiting for a click on the display.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        </dev/null >/dev/null 2>&1 || true
}

wine_env_stop() {
    [ -n "${VELDANA_WINE_ROOT:-}" ] || return 0
    wineserver -k </dev/null >/dev/null 2>&1 || true
    if [ -f "$VELDANA_WINE_ROOT/xvfb.pid" ]; then
        kill "$(cat "$VELDANA_WINE_ROOT/xvfb.pid")" 2>/dev/null || true
    fi
    rm -rf "$VELDANA_WINE_ROOT"
    export HOME="$VELDANA_REAL_HOME"
    unset VELDANA_WINE_ROOT
}
