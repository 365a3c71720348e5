# The library as a package: `cmake --install` puts the two libraries, their
# headers (include/htmlpopup) and a CMake package config in place, so that another
# program builds against it with
#
#   find_package(htmlpopup REQUIRED)
#   target_link_libraries(app PRIVATE htmlpopup::htmlpopup)
#
# htmlpopup::htmlpopup is the one target to link: the popup with everything under
# it (the core library and Qt 6 Widgets).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(HTMLPOPUP_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/htmlpopup)

install(TARGETS htmlpopup htmlpopup_core
  EXPORT htmlpopupTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/htmlpopup)
foreach(folder renderer components platform pictures popup)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/htmlpopup
    FILES_MATCHING PATTERN "*.h")
endforeach()
install(EXPORT htmlpopupTargets NAMESPACE htmlpopup:: DESTINATION ${HTMLPOPUP_CMAKE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/htmlpopupConfig.cmake.in
  ${PROJECT_BINARY_DIR}/htmlpopupConfig.cmake INSTALL_DESTINATION ${HTMLPOPUP_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/htmlpopupConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/htmlpopupConfig.cmake
  ${PROJECT_BINARY_DIR}/htmlpopupConfigVersion.cmake DESTINATION ${HTMLPOPUP_CMAKE_DIR})
