# Cross-compiling for 64-bit Windows with MinGW-w64 (POSIX threads), runtime linked statically so
# that co2tool.exe needs no DLL beside it. CO2_QT_PREFIX names the cross-built static Qt,
# CO2_QCUSTOMPLOT_PREFIX the cross-built static QCustomPlot.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CO2_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CO2_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CO2_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${CO2_MINGW_TRIPLE}-windres)

# try_compile projects re-read this file without the cache: hand the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CO2_QT_PREFIX CO2_QCUSTOMPLOT_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${CO2_MINGW_TRIPLE})
foreach(prefix IN ITEMS "${CO2_QCUSTOMPLOT_PREFIX}" "${CO2_QT_PREFIX}")
  if(prefix)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${prefix}")
    list(PREPEND CMAKE_PREFIX_PATH "${prefix}")
  endif()
endforeach()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

# Wine's loader by its full path: CTest runs the Windows executables through it.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
