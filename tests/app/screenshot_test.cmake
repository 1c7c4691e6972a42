# A screenshot tool (vanesim-screenshot, vanesim-study-screenshot) writes a PNG of its whole
# window at the window's size, SIZE as the IHDR chunk's width and height in hex (default the main
# window's design size, 1236 x 540), and fails with a message when it cannot write.
foreach(var TOOL OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

if(NOT DEFINED SIZE)
  set(SIZE "000004d40000021c")
endif()

file(REMOVE "${OUT}")
execute_process(COMMAND "${TOOL}" "${OUT}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${OUT}")
  message(FATAL_ERROR "${TOOL} failed (${rc}): ${err}")
endif()
# The PNG signature, then the IHDR chunk with width and height as 32-bit big-endian numbers.
file(READ "${OUT}" head LIMIT 24 HEX)
string(SUBSTRING "${head}" 0 16 signature)
string(SUBSTRING "${head}" 32 16 size)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${OUT} is not a PNG file")
endif()
if(NOT size STREQUAL SIZE)
  message(FATAL_ERROR "${OUT} has the IHDR size ${size}, not ${SIZE}")
endif()

execute_process(COMMAND "${TOOL}" "${OUT}/cannot/be/here.png" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "cannot write")
  message(FATAL_ERROR "a write under a file was reported as success (${rc}): ${err}")
endif()
