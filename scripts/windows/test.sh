#!/usr/bin/env bash
# The Windows build's tests under Wine (run by scripts/windows/build.sh, on an X display): CTest
# with Wine as the emulator, COM5 mapped to the Linux virtual sensor's pseudo-terminal.
# Arguments go to CTest: scripts/windows/test.sh -R windows.win32 --repeat until-fail:5
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$co2_root"
source scripts/windows/wine-session.sh
# No window manager runs on the display: the tests' windows are Wine's own to place and focus
# (unmanaged), where managed ones would each wait 2 s, when hidden, for a window manager's answer.
# The package tests click the window at offsets in its client area: their windows stay managed.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1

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

# COM9: a sensor breathing a gas of 1040 ppm, for the calibration.
export CO2_GAS_SENSOR_PORT=9
start_sensor 9 "$win_build/virtual-sensor-com9.log" --gas 0s:1040

# COM7: a far end that streams timestamped records without a pause.
export CO2_STREAM_PORT=7
stream_link=$win_build/record-streamer-com7
"$linux_build/tests/record-streamer" "$stream_link" >"$win_build/record-streamer.log" 2>&1 </dev/null &
pids+=($!)
wait_ready "$win_build/record-streamer.log"
ln -sfn "$(readlink -f "$stream_link")" "$WINEPREFIX/dosdevices/com7"

# COM8: a bus of two sensors, at 3 and 7, for the bus survey and the bus table.
export CO2_BUS_PORT=8
start_sensor 8 "$win_build/virtual-sensor-com8.log" --bus 3,7

ctest --test-dir "$win_build" --output-on-failure "$@"
