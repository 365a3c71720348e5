# The two libraries, and which way they depend: the Qt backend on the core, never
# the other way round.
#
# htmlpopup_core (htmlpopup::core): the markup renderer (renderer/) and the
# component model with its stored forms and value types (components/). It links
# no toolkit: a Qt header included there does not compile.
#
# htmlpopup (htmlpopup::htmlpopup): the Qt backend. The Qt canvas, fonts, text
# encoding, system colours, image list, file icons and resources (platform/), the
# pictures (pictures/) and the popup (popup/).
#
# Each folder's sources are found by glob, so a new file needs no edit here.
#
# Static libraries by default; -DBUILD_SHARED_LIBS=ON makes both shared, with the
# project's version and an soname of its major and minor numbers (a 0.x version
# promises nothing across minor versions).
include(${PROJECT_SOURCE_DIR}/cmake/HtmlpopupPublicHeaders.cmake)

file(GLOB core_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/renderer/*.cpp ${PROJECT_SOURCE_DIR}/components/*.cpp)
add_library(htmlpopup_core ${core_sources})
target_include_directories(htmlpopup_core PUBLIC
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/renderer>
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/components>
  $<INSTALL_INTERFACE:include>)
set_target_properties(htmlpopup_core PROPERTIES
  OUTPUT_NAME htmlpopup-core EXPORT_NAME core POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
add_library(htmlpopup::core ALIAS htmlpopup_core)

file(GLOB qt_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/platform/*.cpp
  ${PROJECT_SOURCE_DIR}/pictures/*.cpp ${PROJECT_SOURCE_DIR}/popup/*.cpp)
add_library(htmlpopup ${qt_sources})
target_include_directories(htmlpopup PUBLIC
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/platform>
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/pictures>
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/popup>
  $<BUILD_INTERFACE:${HTMLPOPUP_BUILD_INCLUDE_DIR}>
  $<INSTALL_INTERFACE:include>)
target_link_libraries(htmlpopup PUBLIC htmlpopup_core Qt6::Core Qt6::Gui Qt6::Widgets)
# Installed side by side: the Qt backend finds the core beside itself.
set_target_properties(htmlpopup PROPERTIES POSITION_INDEPENDENT_CODE ON INSTALL_RPATH "$ORIGIN")
add_library(htmlpopup::htmlpopup ALIAS htmlpopup)

foreach(library htmlpopup htmlpopup_core)
  set_target_properties(${library} PROPERTIES VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR} DEFINE_SYMBOL "")
endforeach()
