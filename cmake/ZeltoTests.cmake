# One GoogleTest binary per subsystem, discovered by ctest.
find_package(GTest CONFIG REQUIRED)
include(GoogleTest)

function(zelto_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zelto_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "ZELTO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
