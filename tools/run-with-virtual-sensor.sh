#!/bin/sh
# Runs the tool against the virtual sensor: starts the sensor on <bin>/ports/COM4, writes
# <bin>/comm.set as "4,19200" when there is none, starts the tool, and stops the sensor when the
# window is closed. Usage: tools/run-with-virtual-sensor.sh [BIN_DIR] [SENSOR OPTIONS...]
# (BIN_DIR defaults to build/bin; sensor options such as --fault bad-crc:every=5 pass through.)
set -eu
bin=${1:-build/bin}
[ $# -gt 0 ] && shift
log="$bin/virtual-sensor.log"

"$bin/virtual-sensor" --link "$bin/ports/COM4" "$@" >"$log" &
sensor=$!
trap 'kill "$sensor" 2>/dev/null || true; wait "$sensor" 2>/dev/null || true' EXIT INT TERM HUP

# The sensor prints its "ready" line once the port link exists.
tries=0
until grep -q '^ready ' "$log" 2>/dev/null; do
    kill -0 "$sensor" 2>/dev/null || { echo "virtual-sensor did not start" >&2; exit 1; }
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "virtual-sensor is not ready" >&2; exit 1; }
    sleep 0.1
done

[ -e "$bin/comm.set" ] || printf '4,19200\r\n' >"$bin/comm.set"
"$bin/co2tool"
