#!/bin/sh
# Builds the tool and starts it. By default a virtual sensor answers on COM4 (build/bin/ports/COM4)
# and stops when the window is closed; further arguments go to the sensor (see
# build/bin/virtual-sensor --help). With --real the tool starts alone and uses comm.set and the
# ports/ links as they are, for a real sensor.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh

if [ "${1:-}" = "--real" ]; then
    exec build/bin/co2tool
fi
exec tools/run-with-virtual-sensor.sh build/bin "$@"
