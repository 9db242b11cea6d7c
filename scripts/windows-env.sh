# Shared by the Windows build scripts (sourced): package installation and where the cross-built
# Qt lives.

co2_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
co2_cache=${XDG_CACHE_HOME:-$HOME/.cache}/co2tool

# Installs the named Debian packages that are not installed yet.
co2_install_missing() {
    "$co2_root/scripts/install-missing.sh" --no-install-recommends "$@"
}

co2_windows_packages=(cmake ninja-build qt6-base-dev g++-mingw-w64-x86-64-posix
                      wine wine64 xvfb xauth fonts-wqy-microhei xz-utils locales nsis xdotool
                      librsvg2-bin icoutils)

# The cross-built Qt must be the host Qt's own version: its tools (moc, rcc, uic) come from there.
co2_host_qt_version() {
    dpkg-query -W -f='${Version}' qt6-base-dev
}

co2_qt_prefix() {
    local upstream
    upstream=$(co2_host_qt_version | sed -e 's/^[0-9]*://' -e 's/[+~-].*//')
    echo "$co2_cache/qt-$upstream-mingw64"
}

# Debian keeps the host Qt's CMake packages under the multiarch folder, not under /usr/lib/cmake.
co2_qt_host_cmake_dir() {
    dirname "$(dirname "$(dpkg -L qt6-base-dev | grep -m1 '/Qt6HostInfoConfig.cmake$')")"
}
