# A study of many long runs on several workers: each run's history wraps at the chart width, its
# metrics stream, and the rows are written as they complete, so the peak resident memory stays
# below a fixed bound whatever the number and length of the runs.
# Parameters (-D): CLI, WORK, RUNS, STEPS, WORKERS, BOUND_KB.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/long.study" "vary Seed range 1 ${RUNS} ${RUNS}\nclick CbWave\nstep ${STEPS}\n")
execute_process(COMMAND "${CLI}" study long.study -j ${WORKERS} --quiet --peak-memory -o long.csv
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err MATCHES "peak-memory-kB=([0-9]+)")
  message(FATAL_ERROR "the study failed (${status}):\n${out}\n${err}")
endif()
set(peak ${CMAKE_MATCH_1})
file(STRINGS "${WORK}/long.csv" rows)
list(LENGTH rows lines)
math(EXPR expected "${RUNS} + 1")
if(NOT lines EQUAL expected)
  message(FATAL_ERROR "long.csv holds ${lines} lines; expected a header and ${RUNS} rows")
endif()
message(STATUS "${RUNS} runs of ${STEPS} steps on ${WORKERS} workers: peak ${peak} kB (bound ${BOUND_KB} kB)")
if(peak GREATER BOUND_KB)
  message(FATAL_ERROR "peak resident memory ${peak} kB exceeds ${BOUND_KB} kB")
endif()
