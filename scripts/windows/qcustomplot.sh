#!/usr/bin/env bash
# Cross-builds QCustomPlot as a static library for 64-bit Windows, from Debian's source package of
# the version libqcustomplot-dev has on the host, against the cross-built Qt (scripts/windows/qt.sh
# first), into a cache folder outside the checkout. A complete build of the same source version is
# reused; prints the prefix last.
set -euo pipefail
source "$(dirname "$0")/env.sh"

co2_install_missing "${co2_windows_packages[@]}"

source_version=$(dpkg-query -W -f='${Version}' libqcustomplot-dev)
upstream=$(echo "$source_version" | sed -e 's/^[0-9]*://' -e 's/[+~-].*//')
prefix=$co2_cache/qcustomplot-$upstream-mingw64
stamp=$prefix/co2-qcustomplot-source-version
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$source_version" ]; then
    echo "$prefix"
    exit 0
fi
qt_prefix=$(co2_qt_prefix)
[ -f "$qt_prefix/co2-qt-source-version" ] || { echo "No cross-built Qt in $qt_prefix: run scripts/windows/qt.sh" >&2; exit 1; }

download=$co2_cache/qcustomplot-$source_version
co2_download_source qcustomplot "$source_version" "$download"

work=$co2_cache/qcustomplot-build
rm -rf "$work"
mkdir -p "$work/src"
tar -xf "$download"/*.orig.tar.* --strip-components=1 -C "$work/src"
tar -xf "$download"/*.debian.tar.* -C "$work/src"
while read -r patch; do
    [ -n "$patch" ] && patch -s -d "$work/src" -p1 < "$work/src/debian/patches/$patch"
done < "$work/src/debian/patches/series"
# The cross-built Qt has no print support; without it QCustomPlot leaves out its PDF export only.
sed -i 's|^#  include <QtPrintSupport/QtPrintSupport>$|#  ifndef QT_NO_PRINTER\n#    define QT_NO_PRINTER\n#  endif|' \
    "$work/src/qcustomplot.h"
grep -q 'define QT_NO_PRINTER' "$work/src/qcustomplot.h"

# One static library and its header; Debian's own CMake files build a shared one.
cat > "$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(qcustomplot LANGUAGES CXX)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_library(qcustomplot STATIC src/qcustomplot.cpp src/qcustomplot.h)
set_target_properties(qcustomplot PROPERTIES AUTOMOC ON)
target_link_libraries(qcustomplot PRIVATE Qt6::Widgets)
install(TARGETS qcustomplot ARCHIVE DESTINATION lib)
install(FILES src/qcustomplot.h DESTINATION include)
install(FILES src/GPL.txt DESTINATION share/doc/qcustomplot)
CMAKE

started=$(date +%s)
cmake -S "$work" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$co2_root/cmake/mingw64.cmake" -DCO2_QT_PREFIX="$qt_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$(co2_qt_host_cmake_dir)" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$work/build"
rm -rf "$prefix"
cmake --install "$work/build" >/dev/null
seconds=$(( $(date +%s) - started ))
echo "QCustomPlot $source_version cross-built in ${seconds} s: $(stat -c %s "$prefix/lib/libqcustomplot.a") bytes"
echo "${seconds} s on $(nproc) cores" > "$prefix/co2-qcustomplot-build-time"
echo "$source_version" > "$stamp"
rm -rf "$work"
echo "$prefix"
