# The library as a package: `cmake --install` puts the libraries, the public
# headers (include/htmlpopup, see HtmlpopupPublicHeaders.cmake), a CMake package
# config and a pkg-config file in place, so that another program builds against
# it with
#
#   find_package(htmlpopup REQUIRED)
#   target_link_libraries(app PRIVATE htmlpopup::htmlpopup)
#
# or with `pkg-config --cflags --libs htmlpopup`, and includes
# <htmlpopup/Popup.h>. htmlpopup::htmlpopup is the one target to link for the Qt
# popup: the popup with everything under it (the libraries it is made of and
# Qt 6 Widgets). The classic component is a part of its own: link
# htmlpopup::classic (or `pkg-config htmlpopup-classic`) and include
# <htmlpopup/classic/HTMLPopup.h>.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(HTMLPOPUP_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/htmlpopup)
set(HTMLPOPUP_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

set(installed_libraries htmlpopup htmlpopup_classic)
if(NOT BUILD_SHARED_LIBS)
  list(APPEND installed_libraries ${htmlpopup_package_rooms})
endif()
install(TARGETS ${installed_libraries}
  EXPORT htmlpopupTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${HTMLPOPUP_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/htmlpopup)
install(FILES ${HTMLPOPUP_CLASSIC_HEADERS}
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/htmlpopup/classic)
install(EXPORT htmlpopupTargets NAMESPACE htmlpopup:: DESTINATION ${HTMLPOPUP_CMAKE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/htmlpopupConfig.cmake.in
  ${PROJECT_BINARY_DIR}/htmlpopupConfig.cmake INSTALL_DESTINATION ${HTMLPOPUP_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/htmlpopupConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/htmlpopupConfig.cmake
  ${PROJECT_BINARY_DIR}/htmlpopupConfigVersion.cmake DESTINATION ${HTMLPOPUP_CMAKE_DIR})

# The pkg-config files, htmlpopup and htmlpopup-classic, find the prefix from
# their own place, so the package can be installed under any prefix (cmake
# --install --prefix) and moved. Static, every library of the package is named,
# the ones that use others first, and the system libraries they link.
set(HTMLPOPUP_PKGCONFIG_ROOMS)
set(HTMLPOPUP_PKGCONFIG_RPATH)
if(BUILD_SHARED_LIBS)
  set(HTMLPOPUP_PKGCONFIG_RPATH " -Wl,-rpath,\${libdir}")
else()
  foreach(room ${htmlpopup_package_rooms})
    get_target_property(name ${room} OUTPUT_NAME)
    string(APPEND HTMLPOPUP_PKGCONFIG_ROOMS " -l${name}")
  endforeach()
  # The system libraries the wayland room links.
  foreach(library ${HTMLPOPUP_WAYLAND_LIBRARIES})
    string(APPEND HTMLPOPUP_PKGCONFIG_ROOMS " -l${library}")
  endforeach()
endif()
file(RELATIVE_PATH HTMLPOPUP_PKGCONFIG_TO_PREFIX /prefix/${HTMLPOPUP_PKGCONFIG_DIR} /prefix)
foreach(part htmlpopup htmlpopup-classic)
  set(HTMLPOPUP_PKGCONFIG_NAME ${part})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/htmlpopup.pc.in ${PROJECT_BINARY_DIR}/${part}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${part}.pc DESTINATION ${HTMLPOPUP_PKGCONFIG_DIR})
endforeach()
