# vanesim's command line: --help and --version answer on standard output and exit 0, even with
# no display at all; an unknown option or an argument prints the usage on standard error and
# exits 2 before any window opens (a window would keep the event loop, and the test, running).
# The manual page names every option --help lists.
foreach(var PROGRAM VERSION MAN_PAGE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

# Runs vanesim with the given arguments and the environment given in ENV (a list for cmake -E env).
function(run_vanesim)
  cmake_parse_arguments(ARG "" "" "ENV;ARGS" ${ARGN})
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${ARG_ENV} "${PROGRAM}" ${ARG_ARGS}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

set(no_display --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM)
set(offscreen QT_QPA_PLATFORM=offscreen)

run_vanesim(ENV ${no_display} ARGS --version)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "vanesim ${VERSION}\n")
  message(FATAL_ERROR "vanesim --version without a display (${rc}):\n${out}${err}")
endif()
run_vanesim(ENV ${offscreen} ARGS -v)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "vanesim ${VERSION}\n")
  message(FATAL_ERROR "vanesim -v (${rc}):\n${out}${err}")
endif()

run_vanesim(ENV ${no_display} ARGS --help)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^Usage: [^\n]*vanesim \\[options\\]\n")
  message(FATAL_ERROR "vanesim --help without a display (${rc}):\n${out}${err}")
endif()
set(help "${out}")
foreach(option "-h, --help" "--help-all" "-v, --version")
  string(FIND "${help}" "  ${option}  " at)
  if(at LESS 0)
    message(FATAL_ERROR "vanesim --help does not list ${option}:\n${help}")
  endif()
endforeach()

run_vanesim(ENV ${offscreen} ARGS --help-all)
if(NOT rc EQUAL 0 OR NOT out MATCHES "--platform")
  message(FATAL_ERROR "vanesim --help-all lists no Qt options (${rc}):\n${out}${err}")
endif()

# Refused: the message first, then the usage, all on standard error; status 2.
foreach(case "--bogus|Unknown option 'bogus'" "-x|Unknown option 'x'"
             "stray|unexpected argument 'stray'" "--version=3|Unexpected value after '--version'")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 argument)
  list(GET case 1 message)
  run_vanesim(ENV ${offscreen} ARGS "${argument}")
  string(FIND "${err}" "vanesim: ${message}" at_message)
  string(FIND "${err}" "Usage: " at_usage)
  if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR at_message LESS 0 OR at_usage LESS at_message)
    message(FATAL_ERROR "vanesim ${argument}: status ${rc}, expected 2 with the usage:\n"
                        "--- stdout ---\n${out}--- stderr ---\n${err}")
  endif()
endforeach()

# The manual page's OPTIONS list the options as --help does (dashes are roff minus signs there).
file(READ "${MAN_PAGE}" man)
string(REPLACE "\\-" "-" man "${man}")
string(FIND "${man}" "\n.SH OPTIONS\n" begin)
if(begin LESS 0)
  message(FATAL_ERROR "${MAN_PAGE} has no OPTIONS")
endif()
math(EXPR begin "${begin} + 13")
string(SUBSTRING "${man}" ${begin} -1 options)
string(FIND "${options}" "\n.SH " end)
string(SUBSTRING "${options}" 0 ${end} options)
string(REGEX MATCHALL "  (-[a-z], )?--[a-z-]+" listed "${help}")
foreach(option IN LISTS listed)
  string(REGEX MATCHALL "-[-a-z]+" names "${option}")
  foreach(name IN LISTS names)
    if(NOT options MATCHES "(^|[^-a-z])${name}([^-a-z]|$)")
      message(FATAL_ERROR "the OPTIONS of ${MAN_PAGE} do not describe ${name}, which --help lists")
    endif()
  endforeach()
endforeach()
message(STATUS "vanesim's command line answers as expected")
