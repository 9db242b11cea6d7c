#!/bin/sh
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs every test headless. Any report fails the run: address errors, undefined behaviour
# and leaks of the project's own code (Qt's and the X/font libraries' allocations kept until exit
# are listed in scripts/lsan-qt.supp). Installs what it needs and is missing (never upgrades).
#
#   scripts/sanitize.sh [ctest arguments...]     e.g. scripts/sanitize.sh -R core.convert
set -eu
cd "$(dirname "$0")/.."

# The same packages as the normal build and tests, and that build too.
scripts/setup.sh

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
