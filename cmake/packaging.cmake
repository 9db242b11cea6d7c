# Installing and packaging.
include(GNUInstallDirs)

# A packaged build compiles in the bin folder it installs into: a copy running from there keeps
# its settings per user. Any other build, and a copy elsewhere, keeps them beside the program.
option(CO2_PACKAGE "Build for the Debian package (installed copies keep settings per user)" OFF)
if(CO2_PACKAGE)
  target_compile_definitions(co2tool PRIVATE CO2_PACKAGED_BINDIR="${CMAKE_INSTALL_FULL_BINDIR}")
else()
  target_compile_definitions(co2tool PRIVATE CO2_PACKAGED_BINDIR="")
endif()
