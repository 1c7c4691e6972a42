# The README's example of compare, step by step as it stands there, in the folder where the
# README's worked example ran first (so waves.csv is there already): the worked example's run is
# kept as the reference, the same script runs again with EdTcVRot 2, and the two records are
# compared. What compare prints is cases/compare_readme_example.out, which the README shows.
# Then the same answer sent to a full disk: an answer that does not arrive is no answer.
# Parameters (-D): CLI, EXAMPLES (the examples folder), CASES, WORK.

foreach(var CLI EXAMPLES CASES WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compare_readme_example.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY_FILE "${EXAMPLES}/waves.vsc" "${WORK}/waves.vsc")

function(run expected_status)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL expected_status OR NOT err STREQUAL "")
    message(FATAL_ERROR "${ARGN}: status ${status}, expected ${expected_status}\n--- stdout ---\n${out}--- stderr ---\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# The worked example: vanesim-cli waves.vsc
run(0 "${CLI}" waves.vsc)
# vanesim-cli waves.vsc > /dev/null && mv waves.csv reference.csv
run(0 "${CLI}" waves.vsc)
file(RENAME "${WORK}/waves.csv" "${WORK}/reference.csv")

# (echo 'type EdTcVRot 2'; cat waves.vsc) | vanesim-cli > /dev/null
file(READ "${WORK}/waves.vsc" script)
file(WRITE "${WORK}/tuned.vsc" "type EdTcVRot 2\n${script}")
execute_process(COMMAND "${CLI}" WORKING_DIRECTORY "${WORK}" INPUT_FILE "${WORK}/tuned.vsc"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "the changed run failed: ${status}\n${err}")
endif()

# vanesim-cli compare reference.csv waves.csv --abs 0.01
run(1 "${CLI}" compare reference.csv waves.csv --abs 0.01)
file(READ "${CASES}/compare_readme_example.out" expected)
if(NOT out STREQUAL expected)
  file(WRITE "${WORK}/actual.out" "${out}")
  message(FATAL_ERROR "compare prints other lines than the README shows: "
    "diff ${CASES}/compare_readme_example.out ${WORK}/actual.out")
endif()

# `--abs 0.5 --columns Course,Heel` ends with status 0.
run(0 "${CLI}" compare reference.csv waves.csv --abs 0.5 --columns Course,Heel)

# Standard output on a full disk: status 2 (trouble), even for runs that agree.
execute_process(COMMAND "${CLI}" compare reference.csv reference.csv WORKING_DIRECTORY "${WORK}"
  OUTPUT_FILE /dev/full RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err STREQUAL "vanesim-cli: standard output: No space left on device\n")
  message(FATAL_ERROR "compare into /dev/full: status ${status}, expected 2\n--- stderr ---\n${err}")
endif()
