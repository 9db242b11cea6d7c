# shellcheck shell=bash
# A Wine session for the Windows build's tests (sourced after windows/env.sh, on an X display):
# the prefix in $WINEPREFIX (default build-windows/wine) with Chinese Windows' code page, its
# server and services started, start_sensor to put a Linux virtual sensor on a COM port and
# wait_ready to wait for a program that prints "ready".
# Everything it starts is ended when the sourcing script exits.
linux_build=${CO2_LINUX_BUILD:-$co2_root/build}
win_build=$co2_root/build-windows

# Wine: a prefix of its own; its server started apart from our output pipes, ended at the end.
export WINEPREFIX=${WINEPREFIX:-$win_build/wine} WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Chinese Windows: the ANSI code page is 936, as on the technicians' PCs. Wine takes it from the
# Unix locale, compiled into the cache folder when missing (the system's locales stay as they are).
export LOCPATH=$co2_cache/locale LANG=zh_CN.UTF-8
[ -d "$LOCPATH/$LANG" ] || { mkdir -p "$LOCPATH" && localedef -i zh_CN -f UTF-8 "$LOCPATH/$LANG"; }
# Wine drops variables starting with QT_: it passes WINEQT_* on without the prefix.
export WINEQT_FORCE_STDERR_LOGGING=1
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    "$wineserver" -k 2>/dev/null || true
}
trap finish EXIT
mkdir -p "$WINEPREFIX"
"$wineserver" -p </dev/null >/dev/null 2>&1
# Wine's services start with the first Wine program and keep its output open: start them here.
if [ -f "$WINEPREFIX/system.reg" ]; then
    "$wine" wineboot </dev/null >/dev/null 2>&1
else
    "$wine" wineboot -i </dev/null >/dev/null 2>&1
fi

# Waits until the program writing the log has printed "ready": wait_ready log
wait_ready() {
    for _ in $(seq 100); do
        grep -q '^ready' "$1" && return
        sleep 0.1
    done
    cat "$1"
    echo "$1: not ready"
    exit 1
}

# Starts a virtual sensor on COM<n> of the Wine prefix: start_sensor n log [options]
start_sensor() {
    local n=$1 log=$2 link=$win_build/virtual-sensor-com$1
    shift 2
    "$linux_build/bin/virtual-sensor" --link "$link" "$@" >"$log" 2>&1 </dev/null &
    pids+=($!)
    sensor_pid=$!
    wait_ready "$log"
    ln -sfn "$(readlink -f "$link")" "$WINEPREFIX/dosdevices/com$n"
}
