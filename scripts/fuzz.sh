#!/bin/sh
# Builds the libFuzzer targets of fuzz/ with clang 14 into build-fuzz/ (AddressSanitizer and
# UndefinedBehaviorSanitizer on, the project's libraries instrumented for coverage) and runs each
# target for the given number of seconds (default 30), starting from its seed corpus in
# fuzz/corpus/<target>/. Prints the executions of each target; fails on the first finding, whose
# input is left as build-fuzz/findings/<target>/crash-*. Installs clang 14 and its runtime if
# missing (never upgrades).
#
#   scripts/fuzz.sh [seconds]
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-30}"

PACKAGES="clang-14 libclang-rt-14-dev cmake ninja-build qt6-base-dev qt6-serialport-dev qt6-qpa-plugins libgl-dev libfontconfig-dev
fonts-wqy-microhei python3-fonttools librsvg2-bin libqcustomplot-dev"
# shellcheck disable=SC2086
scripts/install-missing.sh $PACKAGES

targets="conversions_fuzzer comm_set_fuzzer reply_handler_fuzzer exchange_log_fuzzer session_log_reader_fuzzer"
[ -f build-fuzz/build.ninja ] || cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCO2_FUZZ=ON -DCO2_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
# shellcheck disable=SC2086
cmake --build build-fuzz --target $targets

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan-qt.supp:print_suppressions=0"

summary=""
for target in $targets; do
    work="build-fuzz/findings/$target"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    log="$work/fuzz.log"
    echo "== $target: $seconds s"
    # New inputs go to a scratch corpus; the seeds in the repository stay as they are.
    if ! "build-fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "$target: FINDING, input in $work/" >&2
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: $runs executions in $seconds s"
    summary="$summary$target $runs
"
done
printf '\nExecutions per target (%s s each):\n%s' "$seconds" "$summary"
