# The program's icon has one drawing, packaging/co2tool.svg, rendered to PNG at build time for the
# window (a Qt resource), the packages and the Windows executable: co2_render_icon(size png).
find_program(CO2_RSVG_CONVERT rsvg-convert REQUIRED)
set(CO2_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/co2tool.svg)
function(co2_render_icon size png)
  get_filename_component(folder ${png} DIRECTORY)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CO2_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CO2_ICON_SVG}
    DEPENDS ${CO2_ICON_SVG} VERBATIM)
endfunction()
