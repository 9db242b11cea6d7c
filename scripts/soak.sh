#!/bin/sh
# The soak run: the whole tool polls the virtual sensor every 50 ms at 19200 baud (line timing
# on) for the given number of minutes (default 60), while the sensor injects a fault every few
# hundred replies (bad CRC, partial, none, garbage before, trailing bytes, split, echo; each at
# its own prime period). At the end it prints the requests sent, the clean and faulted replies,
# the clean replies the window never showed ("lost replies other than injected", target 0), the
# resident memory after a 10 s warm-up and at the end (target: growth under 1 MB) and the CPU
# the tool used. A progress line comes every minute. Exit status 0 when nothing was lost and no
# message box opened. Not part of CI.
#
#   scripts/soak.sh [minutes]
#   scripts/soak.sh --help
set -eu
cd "$(dirname "$0")/.."
case "${1:-}" in
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
esac
minutes="${1:-60}"

[ -f build/build.ninja ] || scripts/setup.sh
cmake --build build --target soak_run virtual-sensor
QT_QPA_PLATFORM=offscreen exec build/tests/soak_run "$minutes"
