#!/bin/sh
# Installs whatever the build and the tests need and is missing (never upgrades), then builds into
# build/. Re-running it on a ready machine only rebuilds what changed.
set -eu
cd "$(dirname "$0")/.."

PACKAGES="g++ cmake ninja-build qt6-base-dev qt6-serialport-dev qt6-qpa-plugins libgl-dev libqcustomplot-dev
xvfb xauth fonts-wqy-microhei python3-fonttools librsvg2-bin mbpoll qt6-translations-l10n poppler-utils"

# shellcheck disable=SC2086
scripts/install-missing.sh $PACKAGES

[ -f build/build.ninja ] || cmake -S . -B build -G Ninja
cmake --build build
