#!/usr/bin/env bash
# The Windows build's tests under Wine (run by scripts/windows-build.sh, on an X display): CTest
# with Wine as the emulator, COM5 mapped to the Linux virtual sensor's pseudo-terminal.
# Arguments go to CTest: scripts/windows-test.sh -R windows.win32 --repeat until-fail:5
set -euo pipefail
source "$(dirname "$0")/windows-env.sh"
cd "$co2_root"
linux_build=${CO2_LINUX_BUILD:-$co2_root/build}
win_build=$co2_root/build-windows

# Wine: a prefix of its own; its server started apart from our output pipes, ended at the end.
export WINEPREFIX=$win_build/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Chinese Windows: the ANSI code page is 936, as on the technicians' PCs. Wine takes it from the
# Unix locale, compiled into the cache folder when missing (the system's locales stay as they are).
export LOCPATH=$co2_cache/locale LANG=zh_CN.UTF-8
[ -d "$LOCPATH/$LANG" ] || { mkdir -p "$LOCPATH" && localedef -i zh_CN -f UTF-8 "$LOCPATH/$LANG"; }
# Wine drops variables starting with QT_: it passes WINEQT_* on without the prefix.
export WINEQT_FORCE_STDERR_LOGGING=1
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
    /usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1
else
    /usr/lib/wine/wine64 wineboot -i </dev/null >/dev/null 2>&1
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

# COM5: the sensor for the operations, device text 中文CO2-100 in code page 936.
# The end-to-end suite skips a row that needs other sensor options than CO2_SENSOR_OPTIONS.
export CO2_SENSOR_PORT=5 CO2_SENSOR_LOG=$win_build/virtual-sensor.log
export CO2_SENSOR_OPTIONS="--device-text-hex D6D0CEC4434F322D313030"
# shellcheck disable=SC2086
start_sensor 5 "$CO2_SENSOR_LOG" $CO2_SENSOR_OPTIONS

# COM6: a sensor that goes away when the test asks for it by creating the request file.
export CO2_VANISHING_PORT=6 CO2_VANISH_REQUEST=$win_build/vanish-com6
rm -f "$CO2_VANISH_REQUEST"
start_sensor 6 "$win_build/virtual-sensor-com6.log"
vanishing_pid=$sensor_pid
(while [ ! -e "$CO2_VANISH_REQUEST" ]; do sleep 0.1; done; kill "$vanishing_pid") &
pids+=($!)

# COM7: a far end that streams timestamped records without a pause.
export CO2_STREAM_PORT=7
stream_link=$win_build/record-streamer-com7
"$linux_build/tests/record-streamer" "$stream_link" >"$win_build/record-streamer.log" 2>&1 </dev/null &
pids+=($!)
wait_ready "$win_build/record-streamer.log"
ln -sfn "$(readlink -f "$stream_link")" "$WINEPREFIX/dosdevices/com7"

ctest --test-dir "$win_build" --output-on-failure "$@"
