#!/bin/sh
# Builds everything and runs every test headless under a virtual X server.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
xvfb-run -a ctest --test-dir build --output-on-failure -j "$jobs"
