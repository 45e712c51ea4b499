# Strict warnings for our own targets; with ZELTO_WERROR (CI) core targets treat them as errors,
# so that a user's newer compiler never stops a build over a new warning.
function(zelto_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wcast-align -Wnull-dereference -Wimplicit-fallthrough)
  # GCC 12 at -O3 reports overlapping copies inside std::string's operator+ that cannot happen
  # (GCC bug 105651); the warning stays on with every other compiler.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

function(zelto_core_warnings target)
  zelto_warnings(${target})
  if(ZELTO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
