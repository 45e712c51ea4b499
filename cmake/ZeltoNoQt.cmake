# Keeps Qt out of a core library: every build checks the folder's sources for Qt headers and fails
# when one is included, and the library may not link a Qt target.
set(ZELTO_NO_QT_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckNoQt.cmake)

function(zelto_forbid_qt target folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_no_qt.stamp)
  add_custom_command(OUTPUT ${stamp}
                     COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DSTAMP=${stamp} -P ${ZELTO_NO_QT_SCRIPT}
                     DEPENDS ${sources} ${ZELTO_NO_QT_SCRIPT}
                     COMMENT "Checking that ${target} includes no Qt")
  add_custom_target(${target}_no_qt DEPENDS ${stamp})
  add_dependencies(${target} ${target}_no_qt)
  get_target_property(libs ${target} LINK_LIBRARIES)
  foreach(lib IN LISTS libs)
    if(lib MATCHES "^Qt")
      message(FATAL_ERROR "${target} must not link ${lib}")
    endif()
  endforeach()
endfunction()
