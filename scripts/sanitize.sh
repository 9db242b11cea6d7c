#!/bin/sh
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs every test headless. Any report fails the run: address errors, undefined behaviour
# and leaks of the project's own code (Qt's and the X/font libraries' allocations kept until exit
# are listed in scripts/lsan-qt.supp). Installs what it needs and is missing (never upgrades).
#
#   scripts/sanitize.sh [ctest arguments...]     e.g. scripts/sanitize.sh -R test_convert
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
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Installing:$missing"
    $sudo apt-get update
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-upgrade $missing
fi

[ -f build-asan/build.ninja ] || cmake -S . -B build-asan -G Ninja -DCO2_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-asan

suppressions="$(pwd)/scripts/lsan-qt.supp"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-xcb}"

jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
# Sanitized tests run several times slower: the per-test limit grows accordingly.
xvfb-run -a ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900 "$@"
