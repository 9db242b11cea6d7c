#!/bin/sh
# Builds every package into dist/: the Debian package (CPack, in build-package/) and checks it
# with desktop-file-validate, appstreamcli and lintian; then the Windows zip and installer
# (scripts/windows/build.sh --packages-only).   scripts/package.sh [deb|windows|all]
set -eu
cd "$(dirname "$0")/.."
what=${1:-all}

if [ "$what" = deb ] || [ "$what" = all ]; then
    scripts/install-missing.sh g++ cmake ninja-build qt6-base-dev qt6-serialport-dev libgl-dev libfontconfig-dev \
        dpkg-dev fakeroot file librsvg2-bin desktop-file-utils appstream lintian fonts-wqy-microhei \
        python3-fonttools libqcustomplot-dev qt6-translations-l10n
    # Debian's hardening flags, as a Debian package build would use.
    CXXFLAGS=$(dpkg-buildflags --get CXXFLAGS) CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS) \
    LDFLAGS=$(dpkg-buildflags --get LDFLAGS) \
        cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCO2_PACKAGE=ON \
        -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
    cmake --build build-package --target co2tool virtual-sensor package-data
    rm -f dist/co2tool_*.deb
    (cd build-package && cpack -G DEB)
    deb=$(ls dist/co2tool_*.deb)

    # The checks read the files as the package holds them.
    contents=build-package/deb-contents
    rm -rf "$contents"
    dpkg-deb -x "$deb" "$contents"
    desktop-file-validate "$contents"/usr/share/applications/co2tool.desktop
    appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml
    lintian --fail-on error "$deb"
    echo "Debian package: $deb"
fi

if [ "$what" = windows ] || [ "$what" = all ]; then
    bash scripts/windows/build.sh --packages-only
fi
