# The tool's icon: desktop/ombrel-printing-tool.svg, rendered at build time to the PNG sizes of
# the hicolor theme. The window carries the same pictures as a Qt resource and the install puts
# them in the theme, so the menu, the task bar and the window's title bar show one icon.
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert renders the tool's icon: apt-get install librsvg2-bin")
endif()

set(OMBREL_ICON_NAME ombrel-printing-tool)
set(OMBREL_ICON_SVG ${PROJECT_SOURCE_DIR}/desktop/${OMBREL_ICON_NAME}.svg)
set(OMBREL_ICON_SIZES 16 22 24 32 48 64 128 256)
set(OMBREL_ICON_DIR ${PROJECT_BINARY_DIR}/icons/hicolor)
set(OMBREL_ICON_PNGS)
foreach(size IN LISTS OMBREL_ICON_SIZES)
  set(png ${OMBREL_ICON_DIR}/${size}x${size}/apps/${OMBREL_ICON_NAME}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${OMBREL_ICON_DIR}/${size}x${size}/apps
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${OMBREL_ICON_SVG}
    DEPENDS ${OMBREL_ICON_SVG}
    COMMENT "Rendering the icon at ${size}x${size}")
  list(APPEND OMBREL_ICON_PNGS ${png})
endforeach()
add_custom_target(ombrel_icon DEPENDS ${OMBREL_ICON_PNGS})
