# The rooms of the library, one folder and one static library each, and the
# arrows between them: a room links the rooms it uses, and only their folders are
# on its include path, so an include of a room that is not below it does not
# compile. The arrows point down this list; README's architecture section draws
# them.
#
#   text           encodings: Windows-1252 (the one table of the code page), UTF-8, UTF-16
#   types          the value types every room shares: colours, rectangles, fonts, bitmaps
#   components     the component model: owners, references, stored property values
#   storedforms    stored forms read and written, text and binary
#   renderer       the markup renderer, drawing through the abstract Canvas
#   layout         a laid-out text kept, and what it is made of
#   background     the popup's gradient and frame drawn on a canvas
#   qtvalues       the value types as Qt's: texts, bitmaps, colours
#   qtcanvas       the Qt drawing backend: canvas, fonts, glyphs
#   system         system services: files, file icons, resources
#   pictures       pictures, their formats, cache and container, the image list
#   wayland        the library's own Wayland client: layer-shell surfaces on Qt's connection
#   accessibility  what screen readers learn of a window that shows a laid-out text
#   popup          htmlpopup::Popup, the Qt popup, and its window (htmlpopup)
#   classic        the classic popup component and its window (htmlpopup-classic)
#
# The toolkit-free rooms (text to background) link no toolkit: a Qt header
# included there does not compile. Each folder's sources are found by glob, so a
# new file needs no edit here.
#
# The rooms are static libraries of position-independent code, compiled with
# hidden symbols. The two package libraries below, the popup's and the classic
# component's, are static too unless the build is configured with
# -DBUILD_SHARED_LIBS=ON; they then are shared, with the project's version and
# an soname of its major and minor numbers (a 0.x version promises nothing
# across minor versions).
include(${PROJECT_SOURCE_DIR}/cmake/HtmlpopupPublicHeaders.cmake)

set(htmlpopup_rooms)

# htmlpopup_add_room(ROOM [TARGET NAME] [SHARED_OR_STATIC] [QT] USES ROOM...)
function(htmlpopup_add_room room)
  cmake_parse_arguments(arg "QT;SHARED_OR_STATIC" "TARGET" "USES" ${ARGN})
  set(target htmlpopup_${room})
  if(arg_TARGET)
    set(target ${arg_TARGET})
  endif()
  set(kind STATIC)
  set(scope PUBLIC)
  if(arg_SHARED_OR_STATIC)
    set(kind)
    # A shared library holds the rooms it uses: they are its own business.
    if(BUILD_SHARED_LIBS)
      set(scope PRIVATE)
    endif()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${room}/*.cpp
    ${PROJECT_SOURCE_DIR}/${room}/*.h)
  add_library(${target} ${kind} ${sources})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/${room}>)
  set(uses)
  foreach(used ${arg_USES})
    list(APPEND uses htmlpopup_${used})
  endforeach()
  target_link_libraries(${target} ${scope} ${uses})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON
    OUTPUT_NAME htmlpopup-${room} EXPORT_NAME ${room}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(arg_QT)
    target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  else()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  endif()
  set(htmlpopup_rooms ${htmlpopup_rooms} ${target} PARENT_SCOPE)
endfunction()

htmlpopup_add_room(text)
htmlpopup_add_room(types)
htmlpopup_add_room(components USES types text)
htmlpopup_add_room(storedforms USES components types text)
htmlpopup_add_room(renderer USES types text)
htmlpopup_add_room(layout USES renderer)
htmlpopup_add_room(background USES renderer)
htmlpopup_add_room(qtvalues QT USES types text)
htmlpopup_add_room(qtcanvas QT USES renderer qtvalues)
htmlpopup_add_room(system QT USES renderer qtvalues)
htmlpopup_add_room(pictures QT USES components renderer qtvalues system)
htmlpopup_add_room(wayland QT)
include(${PROJECT_SOURCE_DIR}/cmake/HtmlpopupWayland.cmake)
htmlpopup_add_room(accessibility QT USES layout qtvalues)
htmlpopup_add_room(classic QT TARGET htmlpopup_classic SHARED_OR_STATIC
  USES accessibility layout background qtcanvas system pictures components)
htmlpopup_add_room(popup QT TARGET htmlpopup SHARED_OR_STATIC
  USES accessibility layout background qtcanvas pictures system wayland)

# The package's two libraries: htmlpopup (the Qt popup) and htmlpopup-classic
# (the classic component), each made of its room and the rooms below it, each
# named before the rooms it uses (the order a static link line needs). Static,
# a library links them. Shared, it holds them whole and a program links the
# shared library alone; it shows only what is marked HTMLPOPUP_EXPORT (Export.h)
# in the htmlpopup namespace (htmlpopup.map), and the Qt popup's library only
# its own room's: the classic API the rooms below it mark is the classic
# library's.
set(htmlpopup_package_rooms htmlpopup_wayland htmlpopup_accessibility htmlpopup_layout
  htmlpopup_background htmlpopup_qtcanvas htmlpopup_pictures htmlpopup_system
  htmlpopup_components htmlpopup_qtvalues htmlpopup_renderer htmlpopup_types htmlpopup_text)
function(htmlpopup_package_library target output_name)
  if(BUILD_SHARED_LIBS)
    set(archives)
    foreach(room ${htmlpopup_package_rooms})
      list(APPEND archives $<TARGET_FILE:${room}>)
    endforeach()
    set(symbols ${PROJECT_SOURCE_DIR}/cmake/htmlpopup.map)
    target_link_options(${target} PRIVATE LINKER:--whole-archive ${archives}
      LINKER:--no-whole-archive LINKER:--version-script=${symbols} ${ARGN})
    set_target_properties(${target} PROPERTIES LINK_DEPENDS ${symbols})
  endif()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${HTMLPOPUP_BUILD_INCLUDE_DIR}>
    $<INSTALL_INTERFACE:include>)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output_name}
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}
    DEFINE_SYMBOL "" INSTALL_RPATH "$ORIGIN")
endfunction()
htmlpopup_package_library(htmlpopup htmlpopup LINKER:--exclude-libs,ALL)
set_target_properties(htmlpopup PROPERTIES EXPORT_NAME htmlpopup)
htmlpopup_package_library(htmlpopup_classic htmlpopup-classic)
set_target_properties(htmlpopup_classic PROPERTIES EXPORT_NAME classic)
add_library(htmlpopup::htmlpopup ALIAS htmlpopup)
add_library(htmlpopup::classic ALIAS htmlpopup_classic)
