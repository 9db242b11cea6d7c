#!/bin/sh
# Installs whatever the build and the tests need and is missing (never upgrades), then builds into
# build/. Re-running it on a ready machine only rebuilds what changed.
set -eu
cd "$(dirname "$0")/.."

PACKAGES="g++ cmake ninja-build qt6-base-dev qt6-serialport-dev qt6-qpa-plugins libgl-dev
xvfb xauth fonts-wqy-microhei mbpoll"

missing=""
for package in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing="$missing $package"
done
if [ -n "$missing" ]; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Missing:$missing. Run as root, or install sudo." >&2; exit 1; }
        sudo=sudo
    fi
    echo "Installing:$missing"
    $sudo apt-get update
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-upgrade $missing
fi

[ -f build/build.ninja ] || cmake -S . -B build -G Ninja
cmake --build build
