# What the wayland room needs beside its sources: the protocol code that
# wayland-scanner writes from the layer shell's interfaces (wayland/layer-shell.xml)
# and from Debian's xdg-shell (which the layer shell names), libwayland's client
# and cursor libraries, xkbcommon, and the header of Qt's platform native
# interface (Qt's private GUI headers), through which it finds Qt's connection.
# The generated headers are included with angle brackets: they are no room's.
enable_language(C)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTMLPOPUP_WAYLAND REQUIRED wayland-client wayland-cursor xkbcommon)
pkg_get_variable(HTMLPOPUP_WAYLAND_PROTOCOLS wayland-protocols pkgdatadir)
pkg_get_variable(HTMLPOPUP_WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT HTMLPOPUP_WAYLAND_PROTOCOLS OR NOT HTMLPOPUP_WAYLAND_SCANNER)
  message(FATAL_ERROR "wayland-protocols and wayland-scanner (libwayland-dev) are needed")
endif()

set(generated ${PROJECT_BINARY_DIR}/wayland-protocols)
file(MAKE_DIRECTORY ${generated})
function(htmlpopup_wayland_protocol name xml)
  add_custom_command(OUTPUT ${generated}/${name}-client.h ${generated}/${name}-protocol.c
    COMMAND ${HTMLPOPUP_WAYLAND_SCANNER} client-header ${xml} ${generated}/${name}-client.h
    COMMAND ${HTMLPOPUP_WAYLAND_SCANNER} private-code ${xml} ${generated}/${name}-protocol.c
    DEPENDS ${xml} VERBATIM)
  target_sources(htmlpopup_wayland PRIVATE ${generated}/${name}-client.h
    ${generated}/${name}-protocol.c)
endfunction()
htmlpopup_wayland_protocol(layer-shell ${PROJECT_SOURCE_DIR}/wayland/layer-shell.xml)
htmlpopup_wayland_protocol(xdg-shell ${HTMLPOPUP_WAYLAND_PROTOCOLS}/stable/xdg-shell/xdg-shell.xml)

target_include_directories(htmlpopup_wayland PRIVATE ${generated} ${HTMLPOPUP_WAYLAND_INCLUDE_DIRS})
# By name, so that the installed package names them too.
target_link_libraries(htmlpopup_wayland PUBLIC ${HTMLPOPUP_WAYLAND_LIBRARIES}
  PRIVATE $<BUILD_INTERFACE:Qt6::GuiPrivate>)
