# Shared by the Windows build scripts (sourced): package installation and where the cross-built
# Qt lives.

co2_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
co2_cache=${XDG_CACHE_HOME:-$HOME/.cache}/co2tool

# Installs the named Debian packages that are not installed yet.
co2_install_missing() {
    "$co2_root/scripts/install-missing.sh" --no-install-recommends "$@"
}

co2_windows_packages=(cmake ninja-build qt6-base-dev libqcustomplot-dev g++-mingw-w64-x86-64-posix
                      wine wine64 xvfb xauth fonts-wqy-microhei xz-utils locales nsis xdotool
                      librsvg2-bin icoutils qt6-serialport-dev python3-fonttools qt6-translations-l10n)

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

# Downloads Debian's source package PACKAGE=VERSION into DIR unless it is there already, through a
# private apt configuration (its own sources list, lists and cache); /etc/apt stays untouched.
co2_download_source() {
    local package=$1 version=$2 dir=$3
    mkdir -p "$dir"
    if ls "$dir"/*.orig.tar.* >/dev/null 2>&1; then
        return
    fi
    local mirror suite apt_dir
    mirror=$(grep -hoE 'https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/*.sources \
                 /etc/apt/sources.list.d/*.list 2>/dev/null | head -n1 | tr -d ' ' || true)
    mirror=${mirror:-http://deb.debian.org/debian}
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    apt_dir=$co2_cache/apt
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
        > "$apt_dir/sources.list"
    local apt_private=(-o Dir::Etc::SourceList="$apt_dir/sources.list"
                       -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
                       -o Dir::State::Lists="$apt_dir/lists"
                       -o Dir::Cache="$apt_dir/cache"
                       -o APT::Sandbox::User="$(id -un)")
    apt-get "${apt_private[@]}" update -qq
    (cd "$dir" && apt-get "${apt_private[@]}" source --download-only "$package=$version")
}
