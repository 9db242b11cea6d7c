#!/bin/sh
# Benchmark: the tool polling the virtual sensor at 50 ms at 19200, 9600 and 4800 baud, against the
# line's own time, a libmodbus client and a minimal Qt poller, plus start-up, memory and CPU of
# build/bin/co2tool's build next to a stock-widget copy of its window and a bare Qt window. Prints
# the tables and writes them to build/bench/report.md. About three minutes with the default.
#
#   bench/run.sh [seconds [baud...]]   seconds of each cyclic run (default 20); baud rates
#                                      (default 19200 9600 4800; the targets are read at the first)
#   CO2_BENCH_JOBS=N                   parallel jobs of its build (default 4)
set -eu
seconds=${1:-20}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
tree="$root/build-bench"

missing=""
for package in libmodbus-dev valgrind qt6-base-dev libfontconfig-dev qt6-serialport-dev libqcustomplot-dev cmake ninja-build pkg-config fonts-wqy-microhei python3-fonttools librsvg2-bin; do
  dpkg -s "$package" >/dev/null 2>&1 || missing="$missing $package"
done
if [ -n "$missing" ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-upgrade $missing
fi

# A build tree of its own, so the normal build and its tests stay as they are.
cmake -S "$root" -B "$tree" -G Ninja -DCO2_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$tree" -j "${CO2_BENCH_JOBS:-4}" co2bench

mkdir -p "$root/build/bench"
QT_QPA_PLATFORM=offscreen "$tree/bin/co2bench" "$seconds" "$root/build/bench/report.md" "$@"

# The bus table: 30 devices on the virtual sensor's bus at 19200, then 5 of them silent, 20 s a run
# (BUS_SECONDS=600 for ten minutes); written to build/bench/bus.md.
ninja -C "$tree" co2busbench
QT_QPA_PLATFORM=offscreen "$tree/bin/co2busbench" "${BUS_SECONDS:-20}" "$root/build/bench/bus.md"
