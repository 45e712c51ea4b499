# One GoogleTest binary per subsystem, discovered by ctest.
find_package(GTest CONFIG REQUIRED)
include(GoogleTest)

# Test code is built for a quick build, not for speed: -Og compiles it in well under half the time of
# -O2 and still runs the fixtures' loops briskly; what the tests exercise is the libraries, built with
# the build type's own flags.
function(zelto_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Og>)
endfunction()

function(zelto_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  zelto_warnings(${name})
  zelto_test_code(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "ZELTO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
