# Fails when a source of FOLDER includes a Qt header; writes STAMP otherwise.
file(GLOB sources ${FOLDER}/*.h ${FOLDER}/*.cpp)
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|Qt[A-Za-z]*/)")
  if(lines)
    message(FATAL_ERROR "${source} includes Qt: ${lines}")
  endif()
endforeach()
file(TOUCH ${STAMP})
