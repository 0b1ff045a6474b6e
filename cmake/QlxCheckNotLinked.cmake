# cmake -DOBJDUMP=<objdump> -DPROGRAM=<file> -DFORBIDDEN=<regex> -P QlxCheckNotLinked.cmake
# Fails when the program names a library matching FORBIDDEN among the libraries it needs at
# start: what it loads only on demand must not come back as a link dependency.
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${dump}")
if(NOT needed)
  message(FATAL_ERROR "${PROGRAM} needs no library at all: not the program expected")
endif()
foreach(entry IN LISTS needed)
  if(entry MATCHES "NEEDED +(${FORBIDDEN})")
    message(FATAL_ERROR "${PROGRAM} links ${CMAKE_MATCH_1} at start")
  endif()
endforeach()
message(STATUS "${PROGRAM} needs none of ${FORBIDDEN}")
