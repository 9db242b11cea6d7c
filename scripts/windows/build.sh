#!/usr/bin/env bash
# Builds the Windows executable build-windows/bin/co2tool.exe (one static file; put comm.set
# beside it), the portable zip and the NSIS installer in dist/, and runs the Windows build's tests
# under Wine: the pure-logic and window tests, and the end-to-end test on COM5 mapped to the Linux
# virtual sensor's pseudo-terminal. With --packages-only it stops after the packages.
# Installs what is missing and cross-builds Qt and QCustomPlot once into a cache folder
# (scripts/windows/qt.sh, scripts/windows/qcustomplot.sh).
set -euo pipefail
packages_only=false
[ "${1:-}" = "--packages-only" ] && packages_only=true
source "$(dirname "$0")/env.sh"
cd "$co2_root"

co2_install_missing "${co2_windows_packages[@]}"
bash scripts/windows/qt.sh
qt_prefix=$(co2_qt_prefix)
qcustomplot_prefix=$(bash scripts/windows/qcustomplot.sh | tail -n1)

# The virtual sensor and the record streamer are Linux programs: they come from the Linux build.
linux_build=${CO2_LINUX_BUILD:-$co2_root/build}
[ -f "$linux_build/build.ninja" ] || cmake -S . -B "$linux_build" -G Ninja
ninja -C "$linux_build" virtual-sensor record-streamer

win_build=$co2_root/build-windows
cmake -S . -B "$win_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$co2_root/cmake/mingw64.cmake" -DCO2_QT_PREFIX="$qt_prefix" -DCO2_QCUSTOMPLOT_PREFIX="$qcustomplot_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$(co2_qt_host_cmake_dir)" >/dev/null
ninja -C "$win_build"
echo "co2tool.exe: $(stat -c %s "$win_build/bin/co2tool.exe") bytes"
ninja -C "$win_build" windows-packages
$packages_only && exit 0

# Under one X display from the start: Wine's desktop process keeps the display it started with.
xvfb-run -a -e /dev/stderr -s "-screen 0 1280x1024x24" bash scripts/windows/test.sh
