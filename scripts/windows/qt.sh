#!/usr/bin/env bash
# Cross-builds Qt's base modules (Core, Gui, Widgets, Test) as static libraries for 64-bit Windows,
# from Debian's source package of the host's own Qt version, into a cache folder outside the
# checkout. A complete build of the same source version is reused; prints the prefix last.
set -euo pipefail
source "$(dirname "$0")/env.sh"

co2_install_missing "${co2_windows_packages[@]}"

source_version=$(co2_host_qt_version)
prefix=$(co2_qt_prefix)
stamp=$prefix/co2-qt-source-version
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$source_version" ]; then
    echo "$prefix"
    exit 0
fi

download=$co2_cache/qt6-base-$source_version
co2_download_source qt6-base "$source_version" "$download"

work=$co2_cache/qt-build
rm -rf "$work"
mkdir -p "$work/src"
tar -xf "$download"/*.orig.tar.* --strip-components=1 -C "$work/src"

started=$(date +%s)
# Only what the tool and its tests use: Core, Gui, Widgets, Test and the Windows platform plugin.
cmake -S "$work/src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$co2_root/cmake/mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$(co2_qt_host_cmake_dir)" \
    -DBUILD_SHARED_LIBS=OFF \
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_jpeg=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
cmake --build "$work/build"
rm -rf "$prefix"
cmake --install "$work/build" >/dev/null
seconds=$(( $(date +%s) - started ))
echo "Qt $source_version cross-built in ${seconds} s on $(nproc) cores"
echo "${seconds} s on $(nproc) cores" > "$prefix/co2-qt-build-time"
echo "$source_version" > "$stamp"
rm -rf "$work"
echo "$prefix"
