# Installs the library into fresh prefixes and builds a small program against each
# install in the two ways another project would: through the CMake package
# (find_package(htmlpopup)) and through the pkg-config file; runs each program.
# The examples are built against each install too, as a project of their own.
# The static libraries of the build under test are installed first; with
# SHARED_BUILD_DIR the project is also built there with BUILD_SHARED_LIBS=ON and
# installed. Each install must hold the public headers under include/htmlpopup
# and none of the internal ones.
#
# Run with cmake -P, given SOURCE_DIR, BUILD_DIR, CONSUMER_DIR, WORK_DIR,
# GENERATOR, CXX_COMPILER, CXX_FLAGS (the sanitizer flags the library was built
# with, if any) and, for the shared variant, SHARED_BUILD_DIR, BUILD_TYPE and
# LAUNCHER (the compiler launcher, if any).
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}")
  endif()
  message(STATUS "${what}: ok")
  set(last_output "${output}" PARENT_SCOPE)
endfunction()

function(check_headers prefix)
  foreach(header Popup.h classic/HTMLPopup.h classic/Types.h)
    if(NOT EXISTS ${prefix}/include/htmlpopup/${header})
      message(FATAL_ERROR "the install lacks include/htmlpopup/${header}")
    endif()
  endforeach()
  foreach(internal FixedMetricsCanvas.h RenderMarkupCore.h RenderContext.h PopupWindow.h
      QtCanvas.h LaidOutText.h RecordedDrawing.h AnchorHitMap.h LayoutTrace.h RenderMarkup.h)
    foreach(part "" classic/)
      if(EXISTS ${prefix}/include/htmlpopup/${part}${internal})
        message(FATAL_ERROR "the install has the internal header ${part}${internal}")
      endif()
    endforeach()
  endforeach()
  # The Qt popup's part is what its header needs and nothing more.
  file(GLOB popup_part RELATIVE ${prefix}/include/htmlpopup ${prefix}/include/htmlpopup/*.h)
  list(SORT popup_part)
  if(NOT popup_part STREQUAL "Escaped.h;Export.h;Popup.h;ToolTip.h")
    message(FATAL_ERROR "include/htmlpopup/ holds ${popup_part}")
  endif()
  file(GLOB outside LIST_DIRECTORIES true RELATIVE ${prefix}/include ${prefix}/include/*)
  if(NOT outside STREQUAL "htmlpopup")
    message(FATAL_ERROR "include/ holds more than htmlpopup/: ${outside}")
  endif()
endfunction()

# Builds and runs the consumer against `prefix`, through CMake and pkg-config,
# and builds the examples as a project of their own against it.
function(build_consumers prefix label)
  set(examples ${WORK_DIR}/examples-${label})
  run("${label}: configure the examples" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples -B ${examples}
    -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${CXX_FLAGS}")
  run("${label}: build the examples" ${CMAKE_COMMAND} --build ${examples})
  foreach(example toast/htmlpopup-toast-example tooltip/htmlpopup-tooltip-example)
    if(NOT EXISTS ${examples}/${example})
      message(FATAL_ERROR "${label}: the examples' build made no ${example}")
    endif()
  endforeach()

  set(build ${WORK_DIR}/consumer-${label})
  run("${label}: configure the consumer" ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${build}
    -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${CXX_FLAGS}")
  run("${label}: build the consumer with CMake" ${CMAKE_COMMAND} --build ${build})
  run("${label}: run it" ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${build}/consumer)
  message(STATUS "${last_output}")

  file(GLOB_RECURSE pc_files ${prefix}/htmlpopup.pc)
  get_filename_component(pc_dir "${pc_files}" DIRECTORY)
  run("${label}: pkg-config" ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir}
    pkg-config --cflags --libs "htmlpopup >= 0.1" htmlpopup-classic)
  separate_arguments(pc_flags UNIX_COMMAND "${last_output}")
  separate_arguments(extra_flags UNIX_COMMAND "${CXX_FLAGS}")
  run("${label}: build the consumer with pkg-config" ${CXX_COMPILER} -std=c++17 ${extra_flags}
    ${CONSUMER_DIR}/consumer.cpp ${pc_flags} -o ${build}/consumer-pc)
  run("${label}: run it" ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
    ${build}/consumer-pc)
  message(STATUS "${last_output}")
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})

set(static_prefix ${WORK_DIR}/static)
run("install the static libraries" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${static_prefix})
check_headers(${static_prefix})
build_consumers(${static_prefix} static)

if(SHARED_BUILD_DIR)
  set(shared_prefix ${WORK_DIR}/shared)
  run("configure a shared-library build" ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${SHARED_BUILD_DIR}
    -G ${GENERATOR} -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
    -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER} -DHTMLPOPUP_BUILD_TESTS=OFF
    -DHTMLPOPUP_BUILD_BENCH=OFF)
  run("build the shared libraries" ${CMAKE_COMMAND} --build ${SHARED_BUILD_DIR} --target htmlpopup
    htmlpopup_classic)
  run("install them" ${CMAKE_COMMAND} --install ${SHARED_BUILD_DIR} --prefix ${shared_prefix})
  check_headers(${shared_prefix})
  file(GLOB_RECURSE shared_libraries ${shared_prefix}/*.so)
  file(GLOB_RECURSE static_libraries ${shared_prefix}/*.a)
  list(LENGTH shared_libraries shared_count)
  if(NOT shared_count EQUAL 2 OR static_libraries)
    message(FATAL_ERROR "the shared install holds ${shared_libraries} ${static_libraries}")
  endif()
  build_consumers(${shared_prefix} shared)
endif()

file(REMOVE_RECURSE ${WORK_DIR})
