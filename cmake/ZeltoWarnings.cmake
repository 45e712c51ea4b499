# Strict warnings for our own targets; core targets treat them as errors.
function(zelto_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wcast-align -Wnull-dereference -Wimplicit-fallthrough)
endfunction()

function(zelto_core_warnings target)
  zelto_warnings(${target})
  target_compile_options(${target} PRIVATE -Werror)
endfunction()
