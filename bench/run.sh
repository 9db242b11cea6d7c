#!/bin/sh
# Benchmark: the tool polling the virtual sensor at 50 ms at 19200, 9600 and 4800 baud, against the
# line's own time and a libmodbus client, plus start-up, memory and CPU of build/bin/co2tool's
# build next to a bare Qt window. Prints the table and writes it to build/bench/report.md.
#
#   bench/run.sh [seconds [baud...]]   seconds of each cyclic run (default 60); baud rates
#                                      (default 19200 9600 4800; the targets are read at the first)
set -eu
seconds=${1:-60}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
tree="$root/build-bench"

missing=""
for package in libmodbus-dev qt6-base-dev qt6-serialport-dev libqcustomplot-dev cmake ninja-build pkg-config fonts-wqy-microhei python3-fonttools librsvg2-bin; do
  dpkg -s "$package" >/dev/null 2>&1 || missing="$missing $package"
done
if [ -n "$missing" ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y --no-upgrade $missing
fi

# A build tree of its own, so the normal build and its tests stay as they are.
cmake -S "$root" -B "$tree" -G Ninja -DCO2_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$tree" co2bench

mkdir -p "$root/build/bench"
QT_QPA_PLATFORM=offscreen "$tree/bin/co2bench" "$seconds" "$root/build/bench/report.md" "$@"

# The bus table: 30 devices on the virtual sensor's bus at 19200, then 5 of them silent, 20 s a run
# (BUS_SECONDS=600 for ten minutes); written to build/bench/bus.md.
ninja -C "$tree" co2busbench
QT_QPA_PLATFORM=offscreen "$tree/bin/co2busbench" "${BUS_SECONDS:-20}" "$root/build/bench/bus.md"
