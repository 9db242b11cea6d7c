# Installing and packaging. Linux: install rules and the Debian package (CPack, run by
# scripts/package.sh). Windows: the portable zip and the NSIS installer (target windows-packages,
# run by scripts/windows/build.sh). Both go to dist/ at the top of the source tree.
include(GNUInstallDirs)
set(CO2_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)

# A packaged build compiles in the bin folder it installs into: a copy running from there keeps
# its settings per user. Any other build, and a copy elsewhere, keeps them beside the program.
option(CO2_PACKAGE "Build for the Debian package (installed copies keep settings per user)" OFF)
# Such a copy finds its bundled fonts with its data and the trend window's module in its library
# folder rather than beside the program.
if(CO2_PACKAGE)
  set(packaged_bindir ${CMAKE_INSTALL_FULL_BINDIR})
  set(packaged_datadir ${CMAKE_INSTALL_FULL_DATADIR}/co2tool)
  set(packaged_libdir ${CMAKE_INSTALL_FULL_LIBDIR}/co2tool)
endif()
target_compile_definitions(co2tool PRIVATE CO2_PACKAGED_BINDIR="${packaged_bindir}"
                                           CO2_PACKAGED_DATADIR="${packaged_datadir}")
if(NOT WIN32)
  target_compile_definitions(co2trendloader PRIVATE CO2_PACKAGED_BINDIR="${packaged_bindir}"
                                                    CO2_PACKAGED_LIBDIR="${packaged_libdir}")
endif()

# Only the Windows build and a build for the Debian package make packages.
if(NOT WIN32 AND NOT CO2_PACKAGE)
  return()
endif()

include(${PROJECT_SOURCE_DIR}/cmake/icon.cmake)

if(WIN32)
  find_program(CO2_MAKENSIS makensis REQUIRED)
  find_program(CO2_ICOTOOL icotool REQUIRED)
  # co2tool.exe carries the icon and its version: the Start-menu entry and Explorer show them.
  set(icon_dir ${CMAKE_BINARY_DIR}/windows-icon)
  set(icon_pngs)
  foreach(size 16 24 32 48 256)
    co2_render_icon(${size} ${icon_dir}/co2tool-${size}.png)
    list(APPEND icon_pngs ${icon_dir}/co2tool-${size}.png)
  endforeach()
  set(CO2_WINDOWS_ICON ${icon_dir}/co2tool.ico)
  add_custom_command(OUTPUT ${CO2_WINDOWS_ICON}
    COMMAND ${CO2_ICOTOOL} -c -o ${CO2_WINDOWS_ICON} ${icon_pngs}
    DEPENDS ${icon_pngs} VERBATIM)
  set(version_parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} 0 0)
  if(PROJECT_VERSION_PATCH)
    list(INSERT version_parts 2 ${PROJECT_VERSION_PATCH})
  endif()
  list(SUBLIST version_parts 0 4 version_parts)
  list(JOIN version_parts "," CO2_RC_VERSION)
  enable_language(RC)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/co2tool.rc.in ${icon_dir}/co2tool.rc @ONLY)
  target_sources(co2tool PRIVATE ${icon_dir}/co2tool.rc)
  # The icon is made in this folder, the executable in src/: a target orders the two.
  add_custom_target(windows-icon DEPENDS ${CO2_WINDOWS_ICON})
  add_dependencies(co2tool windows-icon)

  set(windows_name co2tool-${PROJECT_VERSION}-windows-x64)
  set(zip_stage ${CMAKE_BINARY_DIR}/zip/${windows_name})
  set(zip_file ${CO2_DIST_DIR}/${windows_name}.zip)
  set(setup_file ${CO2_DIST_DIR}/co2tool-${PROJECT_VERSION}-setup.exe)
  set(packaged_exe ${CMAKE_BINARY_DIR}/zip/${windows_name}/co2tool.exe)
  add_custom_command(OUTPUT ${zip_file} ${packaged_exe}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_stage} ${CO2_DIST_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:co2tool> ${packaged_exe}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md ${zip_stage}/README.md
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${zip_stage}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip
            ${CMAKE_COMMAND} -E tar cf ${zip_file} --format=zip ${windows_name}
    DEPENDS co2tool ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
    COMMENT "Portable zip ${zip_file}" VERBATIM)
  set(nsis_script ${PROJECT_SOURCE_DIR}/packaging/windows/co2tool.nsi)
  add_custom_command(OUTPUT ${setup_file}
    COMMAND ${CO2_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DEXE=${packaged_exe} -DICON=${CO2_WINDOWS_ICON}
            -DREADME=${PROJECT_SOURCE_DIR}/README.md -DLICENSE_FILE=${PROJECT_SOURCE_DIR}/LICENSE
            -DOUTFILE=${setup_file} ${nsis_script}
    DEPENDS ${packaged_exe} ${CO2_WINDOWS_ICON} ${nsis_script} ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
    COMMENT "Installer ${setup_file}" VERBATIM)
  add_custom_target(windows-packages DEPENDS ${zip_file} ${setup_file})
  return()
endif()

# Linux: the program, the virtual sensor under a name that says whose it is, the menu entry, the
# icon (SVG, and PNGs rendered from it), AppStream data, manual pages, the Debian copyright and
# changelog.
set(CO2_APP_ID io.github.co2tool.co2tool)
set(linux_dir ${PROJECT_SOURCE_DIR}/packaging/linux)
set(generated ${CMAKE_BINARY_DIR}/packaging)
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/co2tool)
install(TARGETS co2tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS virtual-sensor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS co2trendmodule LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/co2tool)
install(CODE "file(RENAME \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/virtual-sensor\"
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/co2tool-virtual-sensor\")")
install(FILES ${linux_dir}/co2tool.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CO2_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The bundled font setup with the font's licence (bin/fonts of the build).
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/fonts DESTINATION ${CMAKE_INSTALL_DATADIR}/co2tool)

find_program(CO2_GZIP gzip REQUIRED)
set(icon_files)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${generated}/icons/${size}x${size}/co2tool.png)
  co2_render_icon(${size} ${png})
  list(APPEND icon_files ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

configure_file(${linux_dir}/${CO2_APP_ID}.metainfo.xml ${generated}/${CO2_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${CO2_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_CONTACT "co2tool developers <co2tool@users.noreply.github.com>" CACHE STRING
    "Maintainer of the Debian package")
set(CO2_DEBIAN_VERSION ${PROJECT_VERSION}-1)
configure_file(${linux_dir}/changelog.Debian.in ${generated}/changelog.Debian @ONLY)
# Compressed without names or times (gzip -n): the same sources give the same package.
set(gzipped)
foreach(page co2tool.1 co2tool-virtual-sensor.1)
  configure_file(${linux_dir}/${page} ${generated}/${page} @ONLY)
endforeach()
foreach(file co2tool.1 co2tool-virtual-sensor.1 changelog.Debian)
  add_custom_command(OUTPUT ${generated}/${file}.gz
    COMMAND ${CO2_GZIP} -9nkf ${generated}/${file}
    DEPENDS ${generated}/${file} VERBATIM)
  list(APPEND gzipped ${generated}/${file}.gz)
endforeach()
install(FILES ${generated}/co2tool.1.gz ${generated}/co2tool-virtual-sensor.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${generated}/changelog.Debian.gz ${linux_dir}/copyright DESTINATION ${docdir})
install(FILES ${linux_dir}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME co2tool)
add_custom_target(package-data ALL DEPENDS ${icon_files} ${gzipped})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "service tool for infrared CO2 sensors on MODBUS RTU")
# CPack indents the lines and turns the empty one into the paragraph mark.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "One window, in Simplified Chinese, to read the CO2 concentration of a sensor
on a serial line once or cyclically, read and write its calibration
parameters, read and change its bus address and read its device information,
with every MODBUS request and reply shown as hexadecimal text.

Also contains co2tool-virtual-sensor, a simulated sensor on a pseudo-terminal
for trying the tool without hardware.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see it: a font with the window's Chinese
# characters. (Qt's xcb platform plugin comes with libqt6gui6.)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${linux_dir}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_OUTPUT_FILE_PREFIX ${CO2_DIST_DIR})
# Only the installed programs are built for the package, not the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_INSTALL_CMAKE_PROJECTS ${CMAKE_BINARY_DIR} ${PROJECT_NAME} ALL /)
include(CPack)
