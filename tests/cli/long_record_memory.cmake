# A long recorded run at the window's chart size: the history wraps at the chart width and the
# export streams, so peak memory stays below a fixed bound, while the CSV holds every sample.
# The number of samples comes from a run without a chart, whose history never wraps.
# Parameters (-D): CLI, WORK, STEPS, BOUND_KB.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

file(WRITE "${WORK}/count.vsc" "step ${STEPS}\nstate\n")
execute_process(COMMAND "${CLI}" --chart none count.vsc
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out MATCHES "\nSamples=([0-9]+)\n")
  message(FATAL_ERROR "counting run failed (${status}):\n${out}")
endif()
set(samples ${CMAKE_MATCH_1})

file(WRITE "${WORK}/long.vsc" "record long.csv\nstep ${STEPS}\nrecord off\nstate\n")
execute_process(COMMAND "${CLI}" --peak-memory long.vsc
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err MATCHES "peak-memory-kB=([0-9]+)")
  message(FATAL_ERROR "recorded run failed (${status}):\n${out}\n${err}")
endif()
set(peak ${CMAKE_MATCH_1})
if(NOT out MATCHES "\nSamples=([0-9]+)\n" OR CMAKE_MATCH_1 GREATER 1237)
  message(FATAL_ERROR "the history did not wrap at the chart width:\n${out}")
endif()

file(STRINGS "${WORK}/long.csv" rows)
list(LENGTH rows lines)
list(GET rows 0 header)
math(EXPR expected "${samples} + 1")
if(NOT header STREQUAL "Time,VaneRot,ServoRot,RudderRot,Course,Heel")
  message(FATAL_ERROR "long.csv starts with \"${header}\"")
endif()
if(NOT lines EQUAL expected)
  message(FATAL_ERROR "long.csv holds ${lines} lines; expected a header and ${samples} samples")
endif()
message(STATUS "${STEPS} steps, ${samples} samples recorded, peak ${peak} kB (bound ${BOUND_KB} kB)")
if(peak GREATER BOUND_KB)
  message(FATAL_ERROR "peak resident memory ${peak} kB exceeds ${BOUND_KB} kB")
endif()
