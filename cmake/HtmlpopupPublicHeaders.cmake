# The public headers: what a program includes. The Qt popup's are
# <htmlpopup/NAME.h>: Popup.h, ToolTip.h and what they include. The classic component's are
# a part of their own, <htmlpopup/classic/NAME.h>: HTMLPopup.h with the
# components its properties refer to (ImageList.h, PictureContainer.h), its
# failure reporter (ErrorReporting.h) and the platform choice for its roll-up
# (PlatformSelection.h). Every header a root includes, directly or not, belongs
# to its part. Nothing else is installed: the renderer's internals, the kept
# layout and the test-only headers stay in the source tree.
#
# The headers include each other by plain name ("Types.h"), which finds the
# neighbour in the same folder, so a program's include path holds only the folder
# above htmlpopup/ and a program's own Types.h cannot be taken for ours. The build
# tree has the same layout, made of links: ${PROJECT_BINARY_DIR}/include/htmlpopup.
set(htmlpopup_header_folders text types components storedforms renderer layout background
  qtvalues qtcanvas system pictures accessibility classic popup)

# The path of the header called `name` in one of the source folders.
function(htmlpopup_find_header name out)
  foreach(folder ${htmlpopup_header_folders})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${folder}/${name})
      set(${out} ${PROJECT_SOURCE_DIR}/${folder}/${name} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "public header ${name} (or one it includes) is in no source folder")
endfunction()

# The roots and everything they include with quotes, as paths.
function(htmlpopup_public_header_closure out)
  set(pending ${ARGN})
  set(found)
  set(paths)
  while(pending)
    list(POP_FRONT pending name)
    if(name IN_LIST found)
      continue()
    endif()
    list(APPEND found ${name})
    htmlpopup_find_header(${name} path)
    list(APPEND paths ${path})
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(STRINGS ${path} includes REGEX "^#include \"[^\"]+\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
      list(APPEND pending ${included})
    endforeach()
  endwhile()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

htmlpopup_public_header_closure(HTMLPOPUP_PUBLIC_HEADERS Popup.h ToolTip.h)
htmlpopup_public_header_closure(HTMLPOPUP_CLASSIC_HEADERS HTMLPopup.h ImageList.h
  PictureContainer.h ErrorReporting.h PlatformSelection.h)

set(HTMLPOPUP_BUILD_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
file(REMOVE_RECURSE ${HTMLPOPUP_BUILD_INCLUDE_DIR}/htmlpopup)
# Links to the headers in `subfolder` of the build tree's include/htmlpopup.
function(htmlpopup_link_headers subfolder)
  file(MAKE_DIRECTORY ${HTMLPOPUP_BUILD_INCLUDE_DIR}/htmlpopup/${subfolder})
  foreach(path ${ARGN})
    get_filename_component(name ${path} NAME)
    file(CREATE_LINK ${path} ${HTMLPOPUP_BUILD_INCLUDE_DIR}/htmlpopup/${subfolder}/${name}
      SYMBOLIC)
  endforeach()
endfunction()
htmlpopup_link_headers("" ${HTMLPOPUP_PUBLIC_HEADERS})
htmlpopup_link_headers(classic ${HTMLPOPUP_CLASSIC_HEADERS})
