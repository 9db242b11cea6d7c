#!/bin/sh
# Builds the tool and starts it. By default a virtual sensor answers on COM4 (build/bin/ports/COM4)
# and stops when the window is closed; with --real the tool uses comm.set and the ports/ links
# as they are, for a real sensor.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh

bin=build/bin
if [ "${1:-}" = "--real" ]; then
    exec "$bin/co2tool"
fi

mkdir -p "$bin/ports"
[ -e "$bin/comm.set" ] || printf '4,19200\r\n' > "$bin/comm.set"
"$bin/virtual-sensor" --link "$bin/ports/COM4" > build/virtual-sensor.log 2>&1 &
sensor=$!
trap 'kill "$sensor" 2>/dev/null || true; wait "$sensor" 2>/dev/null || true' EXIT INT TERM

tries=0
until [ -e "$bin/ports/COM4" ]; do
    kill -0 "$sensor" 2>/dev/null || { cat build/virtual-sensor.log >&2; exit 1; }
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || { echo "virtual sensor did not come up" >&2; exit 1; }
    sleep 0.05
done
echo "Virtual sensor on COM4 (log: build/virtual-sensor.log)"
"$bin/co2tool"
