# Runs vanesim-cli on one script case in a fresh directory and compares what it did with the
# expectations kept beside the script:
#   cases/NAME.vsc        the script (copied into the directory as script.vsc), if there is one
#   cases/NAME.out        standard output, exactly
#   cases/NAME.err        standard error, exactly (absent: must be empty)
#   cases/NAME.FILE       for each FILE in FILES: the file the script wrote, exactly
# CONTAINS is "FILE|TEXT": FILE must exist and hold TEXT somewhere (for documents whose
# details belong to another part of the program). ABSENT names files (separated by "|") that
# must not exist afterwards.
# Parameters (-D): CLI, CASES, WORK, NAME, STATUS (expected exit status), ARGS (arguments,
# separated by "|"; "@SCRIPT@" stands for the script; default: the script alone), STDIN (1: the
# script goes to standard input), FILES (names separated by "|"), INPUTS (files of the cases
# folder, separated by "|", copied into the directory under their own names first), STDOUT_FULL
# (1: standard output is /dev/full, a disk that is full).

foreach(var CLI CASES WORK NAME STATUS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_cli_case.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(EXISTS "${CASES}/${NAME}.vsc")
  file(COPY_FILE "${CASES}/${NAME}.vsc" "${WORK}/script.vsc")
endif()
if(DEFINED INPUTS AND NOT INPUTS STREQUAL "")
  string(REPLACE "|" ";" input_list "${INPUTS}")
  foreach(input IN LISTS input_list)
    get_filename_component(input_name "${input}" NAME)
    file(COPY_FILE "${CASES}/${input}" "${WORK}/${input_name}")
  endforeach()
endif()

if(NOT DEFINED ARGS OR ARGS STREQUAL "")
  set(ARGS "@SCRIPT@")
endif()
string(REPLACE "|" ";" arg_list "${ARGS}")
list(TRANSFORM arg_list REPLACE "^@SCRIPT@$" "script.vsc")

set(input_option)
if(STDIN)
  set(input_option INPUT_FILE "${WORK}/script.vsc")
endif()
if(STDOUT_FULL)
  list(APPEND input_option OUTPUT_FILE /dev/full)
endif()

execute_process(
  COMMAND "${CLI}" ${arg_list}
  WORKING_DIRECTORY "${WORK}"
  ${input_option}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)

set(failures "")

if(NOT status STREQUAL STATUS)
  string(APPEND failures "exit status ${status}, expected ${STATUS}\n")
endif()

function(compare what actual expected_file)
  if(EXISTS "${expected_file}")
    file(READ "${expected_file}" expected)
  else()
    set(expected "")
  endif()
  if(NOT actual STREQUAL expected)
    file(WRITE "${WORK}/actual.${what}" "${actual}")
    set(failures "${failures}${what} differs: diff ${expected_file} ${WORK}/actual.${what}\n" PARENT_SCOPE)
  endif()
endfunction()

compare(out "${out}" "${CASES}/${NAME}.out")
compare(err "${err}" "${CASES}/${NAME}.err")

if(DEFINED FILES AND NOT FILES STREQUAL "")
  string(REPLACE "|" ";" file_list "${FILES}")
  foreach(f IN LISTS file_list)
    if(NOT EXISTS "${WORK}/${f}")
      string(APPEND failures "the script wrote no ${f}\n")
      continue()
    endif()
    file(READ "${WORK}/${f}" written)
    compare("${f}" "${written}" "${CASES}/${NAME}.${f}")
  endforeach()
endif()

if(DEFINED CONTAINS AND NOT CONTAINS STREQUAL "")
  string(FIND "${CONTAINS}" "|" bar)
  string(SUBSTRING "${CONTAINS}" 0 ${bar} contains_file)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${CONTAINS}" ${after} -1 contains_text)
  if(NOT EXISTS "${WORK}/${contains_file}")
    string(APPEND failures "the script wrote no ${contains_file}\n")
  else()
    file(READ "${WORK}/${contains_file}" written)
    string(FIND "${written}" "${contains_text}" at)
    if(at LESS 0)
      string(APPEND failures "${contains_file} does not hold ${contains_text}\n")
    endif()
  endif()
endif()

if(DEFINED ABSENT AND NOT ABSENT STREQUAL "")
  string(REPLACE "|" ";" absent_list "${ABSENT}")
  foreach(f IN LISTS absent_list)
    if(EXISTS "${WORK}/${f}")
      string(APPEND failures "${f} was written\n")
    endif()
  endforeach()
endif()

if(failures)
  message(FATAL_ERROR "case ${NAME}:\n${failures}--- stdout ---\n${out}--- stderr ---\n${err}")
endif()
