# Run by CPack after the install into its staging folder: strips the programs (the tune program
# in /usr/libexec/vanesim too) and the Python module as Debian's own packages are stripped (debug
# symbols, the compilers' .comment and .note sections), which CPACK_STRIP_FILES does only in part.
# Each package is staged in a folder of its own (its component's).
find_program(STRIP strip REQUIRED)
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin/*"
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/libexec/vanesim/*"
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/lib/python3/dist-packages/*.so")
foreach(program IN LISTS programs)
  execute_process(
    COMMAND "${STRIP}" --remove-section=.comment --remove-section=.note --strip-unneeded "${program}"
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "strip ${program} failed: ${err}")
  endif()
endforeach()
if(NOT programs)
  message(FATAL_ERROR "no programs under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin to strip")
endif()
